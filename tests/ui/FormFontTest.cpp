// The forms' font names the face that will draw it, so Qt asks for no
// fallback lists; every script must still be drawn by the same faces with
// the same glyphs as when the font named the forms' own face with its
// substitutes behind it.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ui/FormFont.h"

namespace {

// The font as the forms describe it: their face by name, the installed
// Japanese Gothics standing in for it.
QFont NamedAsTheForms(int pixelSize, bool bold) {
    const QString forms = QString::fromUtf8(sorvane::ui::kFormFontFamily);
    QFont::insertSubstitutions(forms, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont font(forms);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A face by its family name, as Qt spells it either way (a substitute is
// named in lower case), and its style.
struct DrawnRun {
    QString family;
    QString style;
    QList<quint32> glyphs;
    bool operator==(const DrawnRun&) const = default;
};

void PrintTo(const DrawnRun& run, std::ostream* out) {
    *out << run.family.toStdString() << ' ' << run.style.toStdString() << " (" << run.glyphs.size()
         << " glyphs)";
}

std::vector<DrawnRun> Runs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<DrawnRun> runs;
    for (const QGlyphRun& run : layout.glyphRuns())
        runs.push_back({run.rawFont().familyName().toCaseFolded(), run.rawFont().styleName(),
                        run.glyphIndexes()});
    // The layout lists the runs of a line in no set order.
    std::sort(runs.begin(), runs.end(), [](const DrawnRun& a, const DrawnRun& b) {
        return std::tie(a.family, a.style) < std::tie(b.family, b.style);
    });
    return runs;
}

struct TextCase {
    const char* name;
    const char* text;
};

class FormFontTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormFontTest, DrawsAsTheFormsFaceDid) {
    const QString text = QString::fromUtf8(GetParam().text);
    for (const auto& [pixelSize, bold] : {std::pair{12, false}, std::pair{16, true}}) {
        SCOPED_TRACE(pixelSize);
        const std::vector<DrawnRun> runs = Runs(sorvane::ui::FormFont(pixelSize, bold), text);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs, Runs(NamedAsTheForms(pixelSize, bold), text));
    }
}

const TextCase kTexts[] = {
    {"Latin", "Joypad 1 (USB) - Button 12"},
    {"Kana", "ジョイパッドを けんしゅつ"},
    {"Kanji", "音量設定"},
    {"FullWidth", "４ボタン未満、ＭＳ Ｐゴシック。"},
    {"GreekAndCyrillic", "Ωμέγα Жёлтый"},
    {"Hangul", "조이패드"},
    {"Symbols", "♪ → ※ © €"},
};

INSTANTIATE_TEST_SUITE_P(Texts, FormFontTest, ::testing::ValuesIn(kTexts),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
