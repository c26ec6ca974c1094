// Which language the window speaks for the user's UI languages.
#include "ui/Language.h"

#include <gtest/gtest.h>

namespace {

using sorvane::ui::LanguageOf;
using sorvane::ui::WindowLanguage;

// One row of the table: the language list passed to LanguageOf, in order of preference, and the
// answer expected. The name becomes part of the test's name, so it must be unique and without
// spaces.
struct LanguageCase {
    const char* name;
    QStringList uiLanguages;
    WindowLanguage language;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, FirstLanguageDecides) {
    EXPECT_EQ(LanguageOf(GetParam().uiLanguages), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    UiLanguages, LanguageTest,
    ::testing::Values(
        LanguageCase{"Japan", {"ja-JP", "ja-Jpan-JP", "ja"}, WindowLanguage::kJapanese},
        LanguageCase{"JapaneseAlone", {"ja"}, WindowLanguage::kJapanese},
        LanguageCase{"CLocale", {"C"}, WindowLanguage::kJapanese},
        LanguageCase{"Posix", {"POSIX"}, WindowLanguage::kJapanese},
        LanguageCase{"None", {}, WindowLanguage::kJapanese},
        LanguageCase{"AmericanEnglish", {"en-US", "en-Latn-US", "en"}, WindowLanguage::kEnglish},
        LanguageCase{"German", {"de-DE", "de"}, WindowLanguage::kEnglish},
        LanguageCase{"FrenchBeforeJapanese", {"fr", "fr-FR", "ja"}, WindowLanguage::kEnglish},
        LanguageCase{"Javanese", {"jv-ID"}, WindowLanguage::kEnglish}),
    [](const ::testing::TestParamInfo<LanguageCase>& test_param) { return test_param.param.name; });

}  // namespace
