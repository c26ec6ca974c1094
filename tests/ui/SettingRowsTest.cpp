// Walks the setting rows: for every row, a value in the file shows in its
// control, a change by the user marks the settings as changed and is saved,
// and another program's change to it survives a save of some other row. A
// row whose control or handler is missing fails here under its key.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTrackBar.h"
#include "settings/GameSettings.h"
#include "tests/ui/SettingRowPrinter.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SettingControls.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

// The pad has more buttons than the six functions' defaults use, so that a
// button of its own is free for every list.
constexpr unsigned kPadButtons = 10;

// A value of the row other than its default, which its control can show.
std::int32_t FileValue(const GameSettingField& row) {
    switch (row.kind) {
        case SettingKind::kChoice:
        case SettingKind::kLevel:
            return row.fallback != row.high ? row.high : row.low;
        case SettingKind::kCounter:
            return 41;
        case SettingKind::kButton:
            return static_cast<std::int32_t>(kPadButtons) - 1;
    }
    return 0;
}

// Changes the row's control away from FileValue as the user would; returns
// the value the control then holds.
std::int32_t ChangeAsTheUser(const GameSettingField& row) {
    QWidget* control = ControlOf(*Form1, row);
    const std::int32_t from = FileValue(row);
    switch (row.kind) {
        case SettingKind::kChoice: {
            const std::int32_t to = from == row.low ? row.high : row.low;
            ClickItem(qobject_cast<TRadioGroup*>(control), to);
            return to;
        }
        case SettingKind::kLevel:
            ShowPageOf(control);
            control->setFocus();
            QTest::keyClick(control, from == row.high ? Qt::Key_Home : Qt::Key_End);
            return from == row.high ? row.low : row.high;
        case SettingKind::kCounter: {
            auto* reset = Form1->findChild<QAbstractButton*>(QString::fromLatin1(row.control) +
                                                             QStringLiteral("Reset"));
            if (reset != nullptr) Click(reset);
            return 0;
        }
        case SettingKind::kButton:
            ChooseEntry(qobject_cast<TComboBox*>(control), from - 1);
            return from - 1;
    }
    return 0;
}

// A row other than `row`, changed by the user in the window.
const GameSettingField& OtherRow(const GameSettingField& row) {
    return std::string(row.key) == "WINDOW" ? kGameSettingFields[8] : kGameSettingFields[7];
}

class SettingRowsTest : public WindowTest, public ::testing::WithParamInterface<GameSettingField> {
protected:
    // Its assertion only ends StartWith: callers wrap it in
    // ASSERT_NO_FATAL_FAILURE, so a row without its control stops the test
    // with that message instead of reaching for the control.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& file) {
        if (!file.empty()) WriteInf(file);
        AttachPads({kPadButtons});
        StartWindow();
        const GameSettingField& row = GetParam();
        ASSERT_EQ(U8(ControlFault(*Form1, row)), "") << row.key;
    }
};

TEST_P(SettingRowsTest, ValueInTheFileShowsInItsControl) {
    const GameSettingField& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith({{row.key, std::to_string(FileValue(row))}}));
    EXPECT_EQ(ValueInControl(*Form1, row, -99), FileValue(row)) << row.key;
    EXPECT_FALSE(Form1->Modified);
}

TEST_P(SettingRowsTest, UsersChangeMarksTheSettingsAndIsSaved) {
    const GameSettingField& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith({{row.key, std::to_string(FileValue(row))}}));
    const std::int32_t changed = ChangeAsTheUser(row);
    EXPECT_EQ(ValueInControl(*Form1, row, -99), changed) << row.key;
    EXPECT_TRUE(Form1->Modified) << row.key << ": its control does not mark a change";

    Click(Form1->SaveButton);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(InfValues().at(row.key), std::to_string(changed)) << row.key;
}

TEST_P(SettingRowsTest, AnotherProgramsChangeSurvivesASaveOfAnotherRow) {
    const GameSettingField& row = GetParam();
    const GameSettingField& other = OtherRow(row);
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    ASSERT_EQ(U8(ControlFault(*Form1, other)), "") << other.key;
    // The user's edit comes first, so the window does not simply reload.
    ClickItem(qobject_cast<TRadioGroup*>(ControlOf(*Form1, other)), other.high);
    ASSERT_TRUE(Form1->Modified);
    WriteInf({{row.key, std::to_string(FileValue(row))}});

    Click(Form1->SaveButton);
    EXPECT_TRUE(Boxes().empty());
    const auto values = InfValues();
    EXPECT_EQ(values.at(row.key), std::to_string(FileValue(row))) << row.key;
    EXPECT_EQ(values.at(other.key), std::to_string(other.high)) << other.key;
    EXPECT_EQ(ValueInControl(*Form1, row, -99), FileValue(row)) << row.key;
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingRowsTest, ::testing::ValuesIn(kGameSettingFields),
                         [](const auto& testInfo) { return std::string(testInfo.param.key); });

}  // namespace
}  // namespace sorvane::ui::test
