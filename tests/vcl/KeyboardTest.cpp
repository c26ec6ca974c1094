// Keyboard: Qt keys to PC set-1 codes, and the feed of the active window's
// key events to the handler the program installs.
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QTest>
#include <utility>
#include <vector>

#include "platform/vcl/ScanCode.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"

namespace {

struct CodeCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 native;
    std::uint8_t expected;
};

// Parameterised tests are listed under the case's name.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class ScanCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ScanCodeTest, MapsToTheKeysCode) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(ScanCodeOf(c.key, c.modifiers, c.native), c.expected);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, ScanCodeTest,
    ::testing::Values(
        CodeCase{"Escape", Qt::Key_Escape, kNone, 0, 0x01},
        CodeCase{"Digit1", Qt::Key_1, kNone, 0, 0x02},
        CodeCase{"Digit0", Qt::Key_0, kNone, 0, 0x0B},
        CodeCase{"ShiftedDigitIsTheDigitsKey", Qt::Key_Exclam, Qt::ShiftModifier, 0, 0x02},
        CodeCase{"LetterA", Qt::Key_A, kNone, 0, 0x1E},
        CodeCase{"LetterZ", Qt::Key_Z, kNone, 0, 0x2C},
        CodeCase{"LetterWithCtrl", Qt::Key_Q, Qt::ControlModifier, 0, 0x10},
        CodeCase{"Space", Qt::Key_Space, kNone, 0, 0x39},
        CodeCase{"Return", Qt::Key_Return, kNone, 0, 0x1C},
        CodeCase{"KeypadEnter", Qt::Key_Enter, kPad, 0, 0x9C},
        CodeCase{"BacktabIsTab", Qt::Key_Backtab, Qt::ShiftModifier, 0, 0x0F},
        CodeCase{"F1", Qt::Key_F1, kNone, 0, 0x3B}, CodeCase{"F12", Qt::Key_F12, kNone, 0, 0x58},
        CodeCase{"Up", Qt::Key_Up, kNone, 0, 0xC8}, CodeCase{"Left", Qt::Key_Left, kNone, 0, 0xCB},
        CodeCase{"Delete", Qt::Key_Delete, kNone, 0, 0xD3},
        CodeCase{"KeypadDigit7", Qt::Key_7, kPad, 0, 0x47},
        CodeCase{"KeypadUpWithoutNumLock", Qt::Key_Up, kPad, 0, 0x48},
        CodeCase{"KeypadMinus", Qt::Key_Minus, kPad, 0, 0x4A},
        CodeCase{"MainMinus", Qt::Key_Minus, kNone, 0, 0x0C},
        CodeCase{"KeypadSlash", Qt::Key_Slash, kPad, 0, 0xB5},
        CodeCase{"ShiftWithoutNativeIsLeft", Qt::Key_Shift, Qt::ShiftModifier, 0, 0x2A},
        CodeCase{"RightShiftX11", Qt::Key_Shift, Qt::ShiftModifier, 62, 0x36},
        CodeCase{"LeftShiftX11", Qt::Key_Shift, Qt::ShiftModifier, 50, 0x2A},
        CodeCase{"RightCtrlWindows", Qt::Key_Control, Qt::ControlModifier, 0x11D, 0x9D},
        CodeCase{"LeftCtrl", Qt::Key_Control, Qt::ControlModifier, 37, 0x1D},
        CodeCase{"RightAltX11", Qt::Key_Alt, Qt::AltModifier, 108, 0xB8},
        CodeCase{"UnknownKey", Qt::Key_LaunchMail, kNone, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class KeyFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Application, nullptr);
        Application->SetKeyHandler(
            [this](std::uint8_t dik, bool down) { keys.emplace_back(dik, down); },
            [this] { ++releases; });
        form.resize(100, 100);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 60000));
    }
    void TearDown() override { Application->SetKeyHandler({}, {}); }

    TForm form;
    std::vector<std::pair<std::uint8_t, bool>> keys;
    int releases = 0;
};

TEST_F(KeyFeedTest, PressesAndReleasesOfTheActiveWindowAreFed) {
    QTest::keyPress(&form, Qt::Key_A);
    QTest::keyRelease(&form, Qt::Key_A);
    QTest::keyPress(&form, Qt::Key_Left);
    using Key = std::pair<std::uint8_t, bool>;
    EXPECT_EQ(keys, (std::vector<Key>{{0x1E, true}, {0x1E, false}, {0xCB, true}}));
}

TEST_F(KeyFeedTest, AutoRepeatAndOtherWindowsAreNotFed) {
    QTest::simulateEvent(&form, true, Qt::Key_B, Qt::NoModifier, QString(), true);
    TForm other;
    QTest::keyPress(&other, Qt::Key_C);
    EXPECT_TRUE(keys.empty());
}

TEST_F(KeyFeedTest, LosingTheFocusReleasesAllKeys) {
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    EXPECT_EQ(releases, 1);
}

}  // namespace
