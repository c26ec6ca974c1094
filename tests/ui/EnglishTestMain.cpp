// Test entry point of the English window tests: a desktop in American
// English, set before the application object exists, as a player's session
// would have it; otherwise as the window tests' own entry point.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("LANG", QByteArrayLiteral("en_US.UTF-8"));
    for (const char* overriding : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(overriding);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    sorvane::ui::PrepareApplication(application);
    return RUN_ALL_TESTS();
}
