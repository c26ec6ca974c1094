// Test entry point for the window tests: Qt's offscreen platform (no display
// needed) and the application object the program itself sets up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    sorvane::ui::PrepareApplication(application);
    return RUN_ALL_TESTS();
}
