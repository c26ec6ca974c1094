// The window's pictures, pixel for pixel: every tab page of the main window
// and the About box against images kept in tests/ui/screenshots/qtX.Y/, one
// set per language the suite runs in. Any change of the look, however small
// (a font found another way, a group sized differently), shows up here.
//
// Each minor release of Qt keeps a set of its own, chosen by the Qt the suite
// runs with: a new release draws some widgets a little differently (its
// style's shades and anti-aliasing), which is no fault of the window's, while
// within one release the pictures must not move by a pixel. A release without
// a set fails every picture: the first run on it must be looked at, not passed
// unchecked.
//
// On a mismatch the picture the window drew is written to the build's
// screenshots/ folder, next to the suite. SORVANE_UPDATE_SCREENSHOTS=1
// rewrites the kept images of the running Qt from what the window draws now:
// only for a change of the look that is meant, or for a new release's set
// after looking at it.
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QVersionNumber>
#include <QtGlobal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vcl/ModalHook.h"
#include "tests/ui/MouseInput.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Language.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sorvane::ui::test {
namespace {

namespace fs = std::filesystem;

const char* LanguageName() {
    return LanguageOf(QLocale::system().uiLanguages()) == WindowLanguage::kJapanese ? "ja" : "en";
}

// The folder of the pictures kept for Qt `version` ("6.8.2" keeps its set
// in qt6.8).
std::string KeptSetName(const char* version) {
    const QVersionNumber qt = QVersionNumber::fromString(QLatin1String(version));
    return "qt" + std::to_string(qt.majorVersion()) + "." + std::to_string(qt.minorVersion());
}

// Compares `shown` with the kept picture `name` of the suite's language.
// Returns an empty string when they are the same, else what differs.
std::string Compare(const QImage& shown, const std::string& name) {
    const std::string file = std::string(LanguageName()) + "-" + name + ".png";
    const fs::path set = fs::path(SORVANE_SCREENSHOTS_KEPT) / KeptSetName(qVersion());
    const fs::path kept = set / file;
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariable("SORVANE_UPDATE_SCREENSHOTS") == QLatin1String("1")) {
        fs::create_directories(kept.parent_path());
        if (!image.save(QString::fromStdString(kept.string()), "PNG"))
            return "cannot write " + kept.string();
        return {};
    }
    const QImage expected =
        QImage(QString::fromStdString(kept.string())).convertToFormat(QImage::Format_RGB32);
    std::string problem;
    if (!fs::is_directory(set)) {
        problem = "no pictures are kept for Qt " + std::string(qVersion()) + " (" + set.string() +
                  "); look at what it draws, then keep them with "
                  "SORVANE_UPDATE_SCREENSHOTS=1 ctest --preset ci -R LooksAsKept";
    } else if (expected.isNull()) {
        problem = "no kept picture " + kept.string();
    } else if (expected.size() != image.size()) {
        problem = "size " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                  ", kept " + std::to_string(expected.width()) + "x" +
                  std::to_string(expected.height());
    } else if (expected != image) {
        long differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == expected.pixel(x, y)) continue;
                if (differing++ == 0) first = QPoint(x, y);
            }
        }
        problem = std::to_string(differing) + " pixel(s) differ, the first at (" +
                  std::to_string(first.x()) + ", " + std::to_string(first.y()) + ")";
    }
    if (problem.empty()) return {};
    const fs::path actual = fs::path(SORVANE_SCREENSHOTS_ACTUAL) / file;
    fs::create_directories(actual.parent_path());
    image.save(QString::fromStdString(actual.string()), "PNG");
    return file + ": " + problem + "; the window drew " + actual.string();
}

TEST(KeptPictureSetTest, IsChosenByQtsMinorRelease) {
    const struct {
        const char* version;
        const char* set;
    } cases[] = {
        {"6.4.2", "qt6.4"},    // Debian 12
        {"6.8.2", "qt6.8"},    // Debian 13
        {"6.10.0", "qt6.10"},  // two digits, not "qt6.1"
        {"6.8", "qt6.8"},      // no patch number
    };
    for (const auto& c : cases) EXPECT_EQ(KeptSetName(c.version), c.set) << c.version;
}

class ScreenshotTest : public WindowTest {};

// The window as it opens on a first start: no settings file, no joypad.
class PageScreenshotTest : public ScreenshotTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PageScreenshotTest, LooksAsKept) {
    StartWindow();
    auto* page = Form1->PageControl1->findChild<QWidget*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(page, nullptr);
    const int index = Form1->PageControl1->indexOf(page);
    ASSERT_GE(index, 0) << GetParam() << " is no page";
    QImage shown;
    if (Form1->PageControl1->isTabVisible(index)) {
        Form1->PageControl1->SetActivePage(page);
        ASSERT_EQ(Form1->PageControl1->ActivePage(), page);
        QApplication::processEvents();
        shown = Form1->grab().toImage();
    } else {
        // A page without a tab is never in front: its own picture.
        shown = page->grab().toImage();
    }
    const std::string problem = Compare(shown, GetParam());
    EXPECT_TRUE(problem.empty()) << problem;
}

// Every page of the window, tab shown or not.
const char* const kPages[] = {"EnvSheet", "JoyPadSheet", "SoundSheet", "TabSheet1", "DebugSheet"};

INSTANTIATE_TEST_SUITE_P(Pages, PageScreenshotTest, ::testing::ValuesIn(kPages),
                         [](const auto& test) { return std::string(test.param); });

TEST_F(ScreenshotTest, EveryPageIsCompared) {
    StartWindow();
    std::vector<std::string> pages;
    for (int i = 0; i < Form1->PageControl1->count(); ++i)
        pages.push_back(Form1->PageControl1->widget(i)->objectName().toStdString());
    EXPECT_EQ(pages, std::vector<std::string>(std::begin(kPages), std::end(kPages)));
}

// The box as the banner opens it, with the usual and the alternative picture.
class AboutScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AboutScreenshotTest, LooksAsKept) {
    StartWindow();
    QImage shown;
    const ShowModalHook previous = SetShowModalHook([&](TForm& form) {
        form.show();
        QApplication::processEvents();
        shown = form.grab().toImage();
        form.hide();
        return mrOk;
    });
    const Qt::KeyboardModifiers modifiers =
        GetParam() ? Qt::ShiftModifier | Qt::ControlModifier : Qt::NoModifier;
    MoveOver(Form1->Image1, modifiers);
    ClickBanner(modifiers);
    SetShowModalHook(previous);
    ASSERT_FALSE(shown.isNull()) << "the banner opened no box";
    const std::string problem = Compare(shown, GetParam() ? "AboutAlternative" : "About");
    EXPECT_TRUE(problem.empty()) << problem;
}

INSTANTIATE_TEST_SUITE_P(Pictures, AboutScreenshotTest, ::testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "Alternative" : "Usual");
});

}  // namespace
}  // namespace sorvane::ui::test
