// Message box: the hook, and the real box's buttons, default, icon and what
// Esc and the close box answer.
#include <gtest/gtest.h>

#include <ostream>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/vcl/MessageBox.h"

namespace {

// What an OK-only box answers.
constexpr int kOk = 1;

TEST(MessageBoxHookTest, AnswersAndSeesTheCall) {
    QString seenText, seenCaption;
    int seenFlags = -1;
    const MessageBoxHook previous =
        SetMessageBoxHook([&](const QString& text, const QString& caption, int flags) {
            seenText = text;
            seenCaption = caption;
            seenFlags = flags;
            return IDNO;
        });
    EXPECT_FALSE(previous);
    EXPECT_EQ(MessageBox(QStringLiteral("a\nb"), QStringLiteral("cap"), MB_ICONWARNING | MB_YESNO),
              IDNO);
    EXPECT_EQ(seenText, QStringLiteral("a\nb"));
    EXPECT_EQ(seenCaption, QStringLiteral("cap"));
    EXPECT_EQ(seenFlags, 0x34);
    const MessageBoxHook mine = SetMessageBoxHook(previous);
    EXPECT_TRUE(mine);
}

// Shows a real box and lets `act` work on it once it is open.
int ShowAndAct(int flags, const std::function<void(QMessageBox&)>& act) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box open";
            return;
        }
        acted = true;
        act(*box);
    });
    const int answer =
        MessageBox(QStringLiteral("line one\nline two"), QStringLiteral("caption"), flags);
    EXPECT_TRUE(acted);
    return answer;
}

QAbstractButton* ButtonWithText(QMessageBox& box, const char* text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == QString::fromUtf8(text)) return button;
    }
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

struct KeyCase {
    const char* name;
    int flags;
    Qt::Key key;
    int expected;
};

// Parameterised tests are listed under the case's name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeyTest, KeyAnswers) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ShowAndAct(c.flags, [&](QMessageBox& box) { QTest::keyClick(&box, c.key); }),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxKeyTest,
    ::testing::Values(KeyCase{"YesNoCancelEscIsCancel", MB_ICONWARNING | MB_YESNOCANCEL,
                              Qt::Key_Escape, IDCANCEL},
                      KeyCase{"YesNoCancelEnterIsYes", MB_ICONWARNING | MB_YESNOCANCEL,
                              Qt::Key_Return, IDYES},
                      KeyCase{"YesNoEnterIsYes", MB_ICONWARNING | MB_YESNO, Qt::Key_Return, IDYES},
                      KeyCase{"YesNoMnemonicN", MB_ICONWARNING | MB_YESNO, Qt::Key_N, IDNO},
                      KeyCase{"OkEscIsOk", MB_ICONERROR | MB_OK, Qt::Key_Escape, kOk}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MessageBoxTest, YesNoCancelShowsWarningPlainTextAndJapaneseButtons) {
    const int answer = ShowAndAct(MB_ICONWARNING | MB_YESNOCANCEL, [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("caption"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), QStringLiteral("line one\nline two"));
        EXPECT_EQ(box.buttons().size(), 3);
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()),
                  ButtonWithText(box, "はい(&Y)"));
        ButtonWithText(box, "いいえ(&N)");
        QAbstractButton* cancel = ButtonWithText(box, "キャンセル");
        EXPECT_EQ(box.escapeButton(), cancel);
        cancel->click();
    });
    EXPECT_EQ(answer, IDCANCEL);
}

TEST(MessageBoxTest, YesNoCancelCloseBoxAnswersCancel) {
    EXPECT_EQ(ShowAndAct(MB_ICONWARNING | MB_YESNOCANCEL, [](QMessageBox& box) { box.close(); }),
              IDCANCEL);
}

TEST(MessageBoxTest, YesNoIgnoresEscAndTheCloseBox) {
    const int answer = ShowAndAct(MB_ICONWARNING | MB_YESNO, [](QMessageBox& box) {
        EXPECT_EQ(box.buttons().size(), 2);
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "Esc closed a Yes/No box";
        EXPECT_FALSE(box.close());
        EXPECT_TRUE(box.isVisible()) << "the close box closed a Yes/No box";
        ButtonWithText(box, "いいえ(&N)")->click();
    });
    EXPECT_EQ(answer, IDNO);
}

TEST(MessageBoxTest, ErrorBoxHasTheErrorIconAndOneOkButton) {
    const int answer = ShowAndAct(MB_ICONERROR | MB_OK, [](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
        box.buttons().front()->click();
    });
    EXPECT_EQ(answer, kOk);
}

}  // namespace
