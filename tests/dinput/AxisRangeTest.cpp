// Scaling of SDL's raw axis values onto the range a caller sets.
#include "platform/dinput/AxisRange.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScaleCase {
    const char* name;
    std::int16_t raw;
    AxisRange range;
    LONG expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaleAxisTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleAxisTest, MapsRawValueOntoRange) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleAxis(c.raw, c.range), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ScaleAxisTest,
    ::testing::Values(ScaleCase{"SymmetricMin", -32768, {-1000, 1000}, -1000},
                      ScaleCase{"SymmetricMax", 32767, {-1000, 1000}, 1000},
                      ScaleCase{"SymmetricCentre", 0, {-1000, 1000}, 0},
                      ScaleCase{"SymmetricJustBelowCentre", -1, {-1000, 1000}, 0},
                      // The input code's threshold of 200 is one fifth of the travel.
                      ScaleCase{"SymmetricFifth", 6554, {-1000, 1000}, 200},
                      ScaleCase{"SymmetricJustBelowFifth", 6520, {-1000, 1000}, 199},
                      ScaleCase{"DefaultMin", -32768, kDefaultAxisRange, 0},
                      ScaleCase{"DefaultMax", 32767, kDefaultAxisRange, 65535},
                      ScaleCase{"DefaultCentre", 0, kDefaultAxisRange, 32768},
                      ScaleCase{"WidestMin", -32768, {INT32_MIN, INT32_MAX}, INT32_MIN},
                      ScaleCase{"WidestMax", 32767, {INT32_MIN, INT32_MAX}, INT32_MAX},
                      ScaleCase{"NarrowMax", 32767, {5, 6}, 6},
                      ScaleCase{"NarrowMin", -32768, {5, 6}, 5}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(AxisCentreTest, IsWhereACentredStickReads) {
    EXPECT_EQ(AxisCentre({-1000, 1000}), 0);
    EXPECT_EQ(AxisCentre(kDefaultAxisRange), 32768);
    EXPECT_EQ(AxisCentre({INT32_MIN, INT32_MAX}), 32768);
}

}  // namespace
