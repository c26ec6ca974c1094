// The hidraw shim's pads against their own descriptors, read by an
// independent reader (HidReportReader.h): each control lands on the usage
// the descriptor gives it, and the Button page's usages, which Wine's
// DirectInput numbers in order, are the joypad layer's HID order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/WinePadShape.h"
#include "tests/wine/HidReportReader.h"
#include "tests/wine/HidrawPads.h"

namespace {

// Builds input reports with InputReport, decodes them through the model's own descriptor, and
// compares what comes out with tables of expected usages and values. HeldButtonUsages and
// GenericValue are the two decoding paths, one for button bits and one for axes and the hat; the
// parameterized tests feed them one table row at a time, on both models. The remaining tests check
// descriptor totals, mapping strings and the vendor and product lookup without decoding a report.
// Nothing is shared between tests, so their order does not matter.
constexpr std::uint16_t kGenericDesktop = 0x01;
constexpr std::uint16_t kButtonPage = 0x09;
// This and the two usages below are numbers on the Generic Desktop page; the same number on
// another page means something else, which is why GenericValue compares the page first.
constexpr std::uint16_t kHatSwitch = 0x39;
constexpr std::uint16_t kRx = 0x33;
constexpr std::uint16_t kRy = 0x34;

// The Button page's usages held in `report` (usage 1 first), by reading it
// through the descriptor.
std::vector<int> HeldButtonUsages(HidrawModel model, const std::vector<std::uint8_t>& report) {
    std::vector<int> held;
    for (const HidInputField& field : ReadInputFields(ReportDescriptor(model))) {
        // Bit offsets restart at zero for each report ID, so a field of another report would be
        // read from unrelated bits. The report must hold at least its ID byte.
        if (field.report_id != report[0] || field.usage_page != kButtonPage) continue;
        // Where a field declares usages, the reader repeats the last one up to count, so one index
        // serves both the element and its usage.
        for (unsigned i = 0; i < field.count; ++i)
            if (FieldValue(field, i, report) != 0) held.push_back(field.usages[i]);
    }
    return held;
}

// Gives the first element that carries the usage. A usage the descriptor lacks yields nullopt,
// which never equals an expected number, so a missing axis cannot pass as one resting at 0.
std::optional<std::uint32_t> GenericValue(HidrawModel model, std::uint16_t usage,
                                          const std::vector<std::uint8_t>& report) {
    for (const HidInputField& field : ReadInputFields(ReportDescriptor(model))) {
        if (field.report_id != report[0] || field.usage_page != kGenericDesktop) continue;
        for (unsigned i = 0; i < field.count; ++i)
            if (field.usages[i] == usage) return FieldValue(field, i, report);
    }
    return std::nullopt;
}

// Counts declared elements, not held ones, so no report is needed and the ID is fixed at 1.
// Several Button fields in that report add up.
unsigned ButtonUsages(HidrawModel model) {
    unsigned count = 0;
    for (const HidInputField& field : ReadInputFields(ReportDescriptor(model)))
        if (field.report_id == 1 && field.usage_page == kButtonPage) count += field.count;
    return count;
}

TEST(HidrawPadsTest, ButtonPageCountsAsTheJoypadLayersHidShapes) {
    EXPECT_EQ(ButtonUsages(HidrawModel::DualShock4), kDualShock4HidButtons);
    EXPECT_EQ(ButtonUsages(HidrawModel::DualSense), kDualSenseHidButtons);
}

TEST(HidrawPadsTest, ReportsAreTheSizeTheDescriptorGivesReportOne) {
    for (const HidrawModel model : {HidrawModel::DualShock4, HidrawModel::DualSense}) {
        std::size_t bits = 0;
        // Padding counts too, because the reader also returns constant fields. With 504 bits, for
        // example, the report would be 63 bytes plus one for the ID, 64 in all.
        for (const HidInputField& field : ReadInputFields(ReportDescriptor(model)))
            if (field.report_id == 1) bits += static_cast<std::size_t>(field.size) * field.count;
        EXPECT_EQ(InputReport(model, 0).size(), 1 + bits / 8);
    }
}

// Each control alone: the Button usage it sets (0: none), on each model. The
// usages are the order WinePadShape.h gives the HID shapes (usage 1 is the
// game's button 0).
struct ControlCase {
    // Becomes the suffix of the test's name, so it must be unique in its table and made of letters
    // and digits.
    const char* name;
    PadControl control;
    int dualshock4_usage;
    int dualsense_usage;
};

class HidrawControlTest : public testing::TestWithParam<ControlCase> {};

TEST_P(HidrawControlTest, SetsItsButtonUsageAlone) {
    const ControlCase& c = GetParam();
    for (const auto& [model, usage] : {std::pair{HidrawModel::DualShock4, c.dualshock4_usage},
                                       std::pair{HidrawModel::DualSense, c.dualsense_usage}}) {
        // Collects every held Button usage rather than looking up the expected one, so a control
        // that also sets a second bit fails. Cross must give exactly {2}.
        const std::vector<int> held = HeldButtonUsages(model, InputReport(model, Bit(c.control)));
        EXPECT_EQ(held, usage == 0 ? std::vector<int>{} : std::vector<int>{usage})
            << (model == HidrawModel::DualShock4 ? "DualShock 4" : "DualSense");
    }
}

// Mute expects 0 on the DualShock 4 because InputReport leaves out controls a model lacks. A new
// button needs a row here with its usage on each model.
INSTANTIATE_TEST_SUITE_P(
    Controls, HidrawControlTest,
    testing::Values(
        ControlCase{"Square", PadControl::Square, 1, 1},
        ControlCase{"Cross", PadControl::Cross, 2, 2},
        ControlCase{"Circle", PadControl::Circle, 3, 3},
        ControlCase{"Triangle", PadControl::Triangle, 4, 4},
        ControlCase{"L1", PadControl::L1, 5, 5}, ControlCase{"R1", PadControl::R1, 6, 6},
        ControlCase{"L2", PadControl::L2, 7, 7}, ControlCase{"R2", PadControl::R2, 8, 8},
        ControlCase{"ShareOrCreate", PadControl::Share, 9, 9},
        ControlCase{"Options", PadControl::Options, 10, 10},
        ControlCase{"L3", PadControl::L3, 11, 11}, ControlCase{"R3", PadControl::R3, 12, 12},
        ControlCase{"Ps", PadControl::Ps, 13, 13},
        ControlCase{"Touchpad", PadControl::Touchpad, 14, 14},
        ControlCase{"MuteOnlyOnDualSense", PadControl::Mute, 0, 15},
        ControlCase{"DpadIsTheHatNoButton", PadControl::DpadUp, 0, 0}),
    [](const testing::TestParamInfo<ControlCase>& param) { return std::string(param.param.name); });

// The axes and the hat that go with the buttons.
struct AxisCase {
    const char* name;
    // A mask, unlike the single control of ControlCase, so a row can hold two directions at once
    // for a diagonal.
    HeldControls held;
    std::uint16_t usage;
    std::uint32_t value;
};

class HidrawAxisTest : public testing::TestWithParam<AxisCase> {};

TEST_P(HidrawAxisTest, ReadsThroughTheDescriptor) {
    const AxisCase& c = GetParam();
    // One expected value serves both models, wherever each descriptor places the field.
    for (const HidrawModel model : {HidrawModel::DualShock4, HidrawModel::DualSense})
        EXPECT_EQ(GenericValue(model, c.usage, InputReport(model, c.held)), c.value)
            << (model == HidrawModel::DualShock4 ? "DualShock 4" : "DualSense");
}

// The hat counts clockwise from up in eighths of a turn: right is 2, down 4, left 6, so down and
// left together give 5. TriggerAtRest holds R2 but reads the left trigger's axis, which shows that
// one trigger does not move the other.
INSTANTIATE_TEST_SUITE_P(
    Axes, HidrawAxisTest,
    testing::Values(AxisCase{"LeftTriggerAllTheWay", Bit(PadControl::L2), kRx, 0xff},
                    AxisCase{"RightTriggerAllTheWay", Bit(PadControl::R2), kRy, 0xff},
                    AxisCase{"TriggerAtRest", Bit(PadControl::R2), kRx, 0},
                    AxisCase{"StickCentred", 0, 0x30, 0x80},
                    // The hat is null (outside 0..7) at rest.
                    AxisCase{"HatCentred", 0, kHatSwitch, 8},
                    AxisCase{"HatUp", Bit(PadControl::DpadUp), kHatSwitch, 0},
                    AxisCase{"HatDownLeft", Bit(PadControl::DpadDown) | Bit(PadControl::DpadLeft),
                             kHatSwitch, 5},
                    AxisCase{"HatRight", Bit(PadControl::DpadRight), kHatSwitch, 2}),
    [](const testing::TestParamInfo<AxisCase>& param) { return std::string(param.param.name); });

struct MappingCase {
    const char* name;
    const char* mapping;
    // Indexed by SDL button number, with the highest numbered button setting the length.
    std::vector<std::optional<PadControl>> controls;
};

class HidrawMappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(HidrawMappingTest, GivesEachSdlButtonItsControl) {
    // Vector equality also compares lengths, so a missing or surplus entry at the end fails.
    EXPECT_EQ(ControlsOfMapping(GetParam().mapping), GetParam().controls);
}

// Position in the string does not matter, only the number after the b: "b:b1,a:b0" puts Cross in
// slot 0 and Circle in slot 1. An unknown name still takes up its slot, so paddle1 on button 0
// leaves nullopt there and misc1 stays at index 1.
INSTANTIATE_TEST_SUITE_P(
    Mappings, HidrawMappingTest,
    testing::Values(MappingCase{"ButtonsInAnyOrder",
                                "b:b1,a:b0,touchpad:b2",
                                {PadControl::Cross, PadControl::Circle, PadControl::Touchpad}},
                    MappingCase{"TriggersAsButtons",
                                "lefttrigger:b0,righttrigger:b1",
                                {PadControl::L2, PadControl::R2}},
                    // Axes and hats are no buttons; a gap stays a gap.
                    MappingCase{"AxesHatsAndGapsLeftOut",
                                "leftx:a0,dpup:h0.1,guide:b2,",
                                {std::nullopt, std::nullopt, PadControl::Ps}},
                    MappingCase{"UnknownNameIsNoControl",
                                "paddle1:b0,misc1:b1",
                                {std::nullopt, PadControl::Mute}}),
    [](const testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

TEST(HidrawPadsTest, OnlyPlayStationPadsHaveAModel) {
    EXPECT_EQ(HidrawModelOf(0x054c, 0x05c4), HidrawModel::DualShock4);
    EXPECT_EQ(HidrawModelOf(0x054c, 0x09cc), HidrawModel::DualShock4);
    EXPECT_EQ(HidrawModelOf(0x054c, 0x0ba0), HidrawModel::DualShock4);
    EXPECT_EQ(HidrawModelOf(0x054c, 0x0ce6), HidrawModel::DualSense);
    EXPECT_EQ(HidrawModelOf(0x054c, 0x0df2), HidrawModel::DualSense);
    EXPECT_EQ(HidrawModelOf(0x054c, 0x0268), std::nullopt);  // DualShock 3
    // Reuses a product number accepted above under another vendor, so matching the product alone
    // is not enough.
    EXPECT_EQ(HidrawModelOf(0x045e, 0x05c4), std::nullopt);
}

}  // namespace
