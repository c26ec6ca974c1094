// Test entry point of the window-layer tests: Qt's offscreen platform, so no
// display is needed, and (for the widget tests) one shared application object.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/vcl/TApplication.h"

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so the same tests can run
    // under Xvfb (QT_QPA_PLATFORM=xcb) to watch them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VCL_TEST_SHARED_APPLICATION
    TApplication application(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
