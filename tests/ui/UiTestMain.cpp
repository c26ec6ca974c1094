// Test entry point for the window tests: Qt's offscreen platform (no display
// needed) unless another is chosen, and the application object the program
// itself sets up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so the same tests can run
    // under Xvfb (QT_QPA_PLATFORM=xcb) to watch them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    sorvane::ui::PrepareApplication(application);
    return RUN_ALL_TESTS();
}
