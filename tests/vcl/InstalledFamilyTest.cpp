// Which of a list of font families is installed: by any of a face's names,
// compared as fontconfig compares them, first in the list's order. Needs the
// IPA Gothic fonts, which the window tests need too.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "platform/vcl/InstalledFamily.h"

namespace {

struct FamilyCase {
    const char* name;
    std::vector<const char*> families;
    const char* expected;  // "" when none is installed
};

class InstalledFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(InstalledFamilyTest, FindsTheFirstInstalledByAnyOfItsNames) {
    std::vector<QString> families;
    for (const char* family : GetParam().families) families.push_back(QString::fromUtf8(family));
    EXPECT_EQ(FirstInstalledFamily(families), QString::fromUtf8(GetParam().expected));
}

const FamilyCase kFamilyCases[] = {
    {"EnglishName", {"IPAPGothic"}, "IPAPGothic"},
    {"JapaneseName", {"IPA Pゴシック"}, "IPA Pゴシック"},
    {"CaseAndBlanksIgnored", {"ipap gothic"}, "ipap gothic"},
    {"FirstInstalledWins", {"IPAGothic", "IPAPGothic"}, "IPAGothic"},
    {"MissingOnesSkipped", {"Sorvane No Such Face", "", "IPAPGothic"}, "IPAPGothic"},
    {"NoneInstalled", {"Sorvane No Such Face", "Sorvane Nor This"}, ""},
    {"EmptyNameIsNoFace", {""}, ""},
    {"EmptyList", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Families, InstalledFamilyTest, ::testing::ValuesIn(kFamilyCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
