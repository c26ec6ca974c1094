// Closing the window: the question about unsaved changes and its three
// answers, for the close button and for the title bar's close box.
#include <QApplication>
#include <QTest>

#include "platform/vcl/TApplication.h"

#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kCloseQuestion[] = "設定が保存されていません。\n設定を保存して、終了しますか？";

struct CloseCase {
    const char* name;
    std::vector<unsigned> pads;
    std::vector<std::pair<std::string, std::string>> file;  // none when empty
    bool modify;
    std::vector<int> answers;  // the close question's, then the duplicate question's
    bool closed;
    bool written;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseQueryTest : public WindowTest,
                       public ::testing::WithParamInterface<std::tuple<CloseCase, bool>> {
protected:
    void CloseWindow() {
        if (std::get<1>(GetParam())) {
            Click(Form1->CloseButton);
        } else {
            Form1->close();  // the title bar's close box or the window manager
        }
    }
};

TEST_P(CloseQueryTest, AsksAboutUnsavedChanges) {
    const CloseCase& c = std::get<0>(GetParam());
    AttachPads(c.pads);
    if (!c.file.empty()) WriteInf(c.file);
    const std::optional<std::string> before = InfBytes();
    StartWindow();
    if (c.modify) ClickItem(Form1->WindowSetting, 1);
    for (int answer : c.answers) Answer({answer});

    CloseWindow();

    EXPECT_EQ(Form1->isVisible(), !c.closed);
    EXPECT_EQ(Boxes().size(), c.answers.size());
    if (!c.answers.empty()) {
        EXPECT_EQ(Boxes()[0].text, kCloseQuestion);
        EXPECT_EQ(Boxes()[0].caption, "[Sorvane]Configuration tool");
        EXPECT_EQ(Boxes()[0].flags, 0x33);
    }
    if (c.written) {
        EXPECT_EQ(InfValues()["WINDOW"], "1");
    } else {
        EXPECT_EQ(InfBytes(), before);
    }
    if (!c.closed) {
        EXPECT_TRUE(Form1->Modified);
    }
}

// Shot and Bomb on one button of a 10-button pad.
const std::vector<std::pair<std::string, std::string>> kSharedButton{{"SHOT", "0"}, {"BOMB", "0"}};

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQueryTest,
    ::testing::Combine(
        ::testing::Values(
            CloseCase{"Unchanged", {}, {}, false, {}, true, false},
            CloseCase{"Yes", {}, {}, true, {IDYES}, true, true},
            CloseCase{"No", {}, {}, true, {IDNO}, true, false},
            CloseCase{"Cancel", {}, {}, true, {IDCANCEL}, false, false},
            // A save that stopped at its question has saved nothing: the window stays.
            CloseCase{"YesThenDuplicateNo", {10}, kSharedButton, true, {IDYES, IDNO}, false, false},
            CloseCase{
                "YesThenDuplicateYes", {10}, kSharedButton, true, {IDYES, IDYES}, true, true}),
        ::testing::Bool()),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).name) +
               (std::get<1>(testInfo.param) ? "_CloseButton" : "_CloseBox");
    });

TEST_F(WindowTest, ResetWithoutChangeStillAsksOnClose) {
    StartWindow();
    Click(Form1->InitializeButton);
    Answer({IDCANCEL});
    Click(Form1->CloseButton);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(WindowTest, FailedSaveOnCloseKeepsTheWindowOpen) {
    WriteInf({{"WINDOW", "0"}, {"MUSICVOLUME", "10"}});
    const std::string before = InfBytes().value();
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    Answer({IDYES});
    {
        FileSizeLimit limit;
        Click(Form1->CloseButton);
    }
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->Modified);
    EXPECT_EQ(InfBytes().value(), before);
    // The pane shows the failure the save reported.
    const std::vector<std::string> pane = PaneLines();
    ASSERT_EQ(pane.size(), 1u);
    EXPECT_NE(pane[0].find("書き込めません"), std::string::npos) << pane[0];

    // Once the file can be written, closing saves and closes.
    Answer({IDYES});
    Click(Form1->CloseButton);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(InfValues()["WINDOW"], "1");
}

TEST_F(WindowTest, VanishedDirectoryOnCloseKeepsTheWindowOpen) {
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    const std::filesystem::path dir = std::filesystem::current_path();
    std::filesystem::remove(dir);
    Answer({IDYES});
    Click(Form1->CloseButton);
    std::filesystem::create_directory(dir);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->Modified);
}

// The desktop session is about to end: the same question as for a close; an
// answer that would keep the window open asks the session not to end.
struct SessionEndCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> file;  // none when empty
    bool modify;
    std::vector<int> answers;  // the close question's, then the save's question
    bool agreed;
    bool written;
};
void PrintTo(const SessionEndCase& c, std::ostream* os) { *os << c.name; }

class SessionEndTest : public WindowTest, public ::testing::WithParamInterface<SessionEndCase> {};

TEST_P(SessionEndTest, AsksAsForACloseAndThenClosesWithoutAsking) {
    const SessionEndCase& c = GetParam();
    AttachPads({10});
    if (!c.file.empty()) WriteInf(c.file);
    const std::optional<std::string> before = InfBytes();
    StartWindow();
    if (c.modify) ClickItem(Form1->WindowSetting, 1);
    for (int answer : c.answers) Answer({answer});

    EXPECT_EQ(Application->QueryEndSession(), c.agreed);

    ASSERT_EQ(Boxes().size(), c.answers.size());
    if (!c.answers.empty()) {
        EXPECT_EQ(Boxes()[0].text, kCloseQuestion);
    }
    if (c.written) {
        EXPECT_EQ(InfValues()["WINDOW"], "1");
    } else {
        EXPECT_EQ(InfBytes(), before);
    }
    EXPECT_TRUE(Form1->isVisible()) << "the session manager closes the window later";

    if (c.agreed) {
        // The session manager then closes the window: the answer stands.
        Form1->close();
        EXPECT_FALSE(Form1->isVisible());
        EXPECT_EQ(Boxes().size(), c.answers.size());
    } else {
        // The session goes on, and so does the window with its unsaved changes.
        EXPECT_TRUE(Form1->Modified);
        Answer({IDCANCEL});
        Form1->close();
        EXPECT_EQ(Boxes().size(), c.answers.size() + 1) << "a later close asks again";
        EXPECT_TRUE(Form1->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SessionEndTest,
    ::testing::Values(SessionEndCase{"Unchanged", {}, false, {}, true, false},
                      SessionEndCase{"Yes", {}, true, {IDYES}, true, true},
                      SessionEndCase{"No", {}, true, {IDNO}, true, false},
                      SessionEndCase{"Cancel", {}, true, {IDCANCEL}, false, false},
                      SessionEndCase{
                          "YesThenDuplicateNo", kSharedButton, true, {IDYES, IDNO}, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, SessionGoingOnAfterAllAsksAgainOnClose) {
    StartWindow();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    ClickItem(Form1->WindowSetting, 1);
    Answer({IDNO});
    ASSERT_TRUE(Application->QueryEndSession());

    // Another program kept the session going and the user works on.
    QTest::keyClick(Form1->SaveButton, Qt::Key_A);
    Answer({IDCANCEL});
    Form1->close();
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Form1->isVisible());
}

}  // namespace
}  // namespace sorvane::ui::test
