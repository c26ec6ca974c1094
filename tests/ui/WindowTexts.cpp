// See WindowTexts.h.
#include "tests/ui/WindowTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <set>
#include <utility>

#include "tests/ui/WindowFixture.h"
#include "ui/LiveTitle.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sorvane::ui::test {

namespace {

std::string Name(const QWidget* widget) {
    // A widget's own name wins. An unnamed item in ControlSettingGroup becomes
    // "ControlSettingGroup/item", so the items of one group share a name and only their text tells
    // them apart.
    QString name = widget->objectName();
    // Radio items have no name of their own: their group's, with the item.
    if (name.isEmpty() && widget->parentWidget() != nullptr)
        name = widget->parentWidget()->objectName() + QStringLiteral("/item");
    return name.toStdString();
}

// Runs `visit` on every widget of `window` the user can see, on each page
// whose tab is shown in turn, each widget once.
template <class Visit>
void ForEachVisible(QWidget* window, Visit visit) {
    // The set outlives the single walks, so widgets outside the pages, which are visible on every
    // pass, are visited only on the first.
    std::set<QWidget*> seen;
    const auto walk = [&] {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // The order of the two tests matters: a widget on a page not yet in front fails the
            // first and is not marked as seen, so it is still visited when its page comes up.
            // isVisibleTo also works for a window that is not itself on screen.
            if (!widget->isVisibleTo(window) || !seen.insert(widget).second) continue;
            visit(widget);
        }
    };
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        walk();
        return;
    }
    // Only the first tab widget found is paged through; another one would be seen with whichever
    // page it has in front.
    QTabWidget* pages = tabs.front();
    const int front = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i)) continue;
        pages->setCurrentIndex(i);
        walk();
    }
    // Changing the page emits currentChanged, so handlers connected to it run during the walk. The
    // page that was in front at the start is put back last.
    pages->setCurrentIndex(front);
}

// The live view's painter of the title of `box`, if it has one.
const LiveTitle* LiveTitleOf(const QGroupBox* box) {
    // Only direct children are searched. dynamic_cast needs no Qt meta-object information from
    // LiveTitle.
    for (const QObject* child : box->children()) {
        if (const auto* live = dynamic_cast<const LiveTitle*>(child)) return live;
    }
    return nullptr;
}

// The title `box` shows, which the live view may paint instead of the box's own.
QString ShownTitle(const QGroupBox* box) {
    const LiveTitle* live = LiveTitleOf(box);
    return live != nullptr ? live->Caption() : box->title();
}

// The font the title of `box` shows in: bold while the live view lights it.
QFontMetrics TitleMetrics(const QGroupBox* box) {
    QFont font = box->font();
    // Bold text is usually wider, so a title may fit while unlit and be cut off once lit.
    if (const LiveTitle* live = LiveTitleOf(box); live != nullptr && live->Lit())
        font.setBold(true);
    return QFontMetrics(font);
}

QString WithoutMnemonic(QString text) {
    // A doubled ampersand stands for a literal one, so it is parked as a control character while
    // the single markers are removed. "&Save && Exit" becomes "Save & Exit"; removing the markers
    // first would lose the literal one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

}  // namespace

bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The test runs on UTF-16 units, so characters stored as surrogate pairs do not match. "あ"
        // (U+3042) counts, while the pad symbols "×" (U+00D7) and "○" (U+25CB) fall outside the
        // ranges and do not.
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) ||
            (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF) || u == 0x203B)
            return true;
    }
    return false;
}

std::vector<ShownText> VisibleTexts(QWidget* window) {
    std::vector<ShownText> texts;
    // The walk visits only the window's descendants, so its own title is added here, even when
    // empty.
    texts.push_back({window->objectName().toStdString(), "title", window->windowTitle()});
    ForEachVisible(window, [&](QWidget* widget) {
        const std::string name = Name(widget);
        // The hint is added besides the widget's other text, so one control may give several
        // entries.
        if (!widget->toolTip().isEmpty()) texts.push_back({name, "hint", widget->toolTip()});
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts.push_back({name, qobject_cast<QRadioButton*>(widget) ? "item" : "text",
                             WithoutMnemonic(button->text())});
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            texts.push_back({name, "title", ShownTitle(box)});
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty()) texts.push_back({name, "text", label->text()});
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // All entries are listed, not only the selected one.
            for (int i = 0; i < list->count(); ++i)
                texts.push_back({name, "entry", list->itemText(i)});
        } else if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->isTabVisible(i)) texts.push_back({name, "tab", pages->tabText(i)});
            }
        }
    });
    return texts;
}

std::vector<std::string> CutOffTexts(QWidget* window) {
    std::vector<std::string> problems;
    const auto report = [&](QWidget* widget, const QString& text, int needed, int room) {
        // An exact fit passes: 80 px needed in 80 is fine, 81 in 80 is reported.
        if (needed <= room) return;
        problems.push_back(Name(widget) + ": '" + text.toStdString() + "' needs " +
                           std::to_string(needed) + " px, has " + std::to_string(room));
    };
    ForEachVisible(window, [&](QWidget* widget) {
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // The size hint includes the round indicator and its spacing, which the text's width
            // alone would leave out.
            report(widget, radio->text(), radio->sizeHint().width(), radio->width());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const QString text = WithoutMnemonic(button->text());
            const int margin =
                widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
            // The margin is counted on both sides: a 60 px text with a margin of 6 needs 72 px.
            report(widget, text, metrics.horizontalAdvance(text) + 2 * margin, button->width());
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            const QString title = ShownTitle(box);
            if (title.isEmpty()) return;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            // The style places the label with the same metrics that measure the title below, bold
            // included; the box's own would be too narrow for a lit title.
            option.fontMetrics = TitleMetrics(box);
            option.text = title;
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            // The title begins at the label's left inset, so an inset of 8 and a text of 100 need
            // 108 px of the box's width.
            report(widget, title, label.left() + option.fontMetrics.horizontalAdvance(title),
                   box->width());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapped label may spread over several lines, so the width of its text on one line
            // says nothing about the fit.
            if (label->text().isEmpty() || label->wordWrap()) return;
            report(widget, label->text(), metrics.horizontalAdvance(label->text()),
                   label->contentsRect().width());
            // A label that fits its text may still reach beyond its parent.
            if (QWidget* parent = label->parentWidget())
                report(widget, label->text(), label->geometry().right() + 1, parent->width());
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            // The edit field is what the drop-down arrow and frame leave free. Every entry is
            // measured against it, since each can be selected.
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i)
                report(widget, list->itemText(i), metrics.horizontalAdvance(list->itemText(i)),
                       field.width());
        } else if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
            // Tabs that do not fit would be elided or scrolled out of the bar.
            QTabBar* bar = pages->tabBar();
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i)) continue;
                const QRect tab = bar->tabRect(i);
                report(widget, pages->tabText(i), metrics.horizontalAdvance(pages->tabText(i)),
                       tab.width());
                // QRect::right() is the last pixel inside, hence the + 1: a tab at 100 with width
                // 50 has right() 149 and needs a bar of 150 px.
                report(widget, pages->tabText(i), tab.right() + 1, bar->width());
            }
        }
    });
    return problems;
}

// The main window must have been started. It is measured twice, so a text that is too wide in both
// states is listed twice.
std::vector<std::string> CutOffTextsInEveryState() {
    std::vector<std::string> problems;
    const auto take = [&problems](QWidget* window) {
        for (std::string& problem : CutOffTexts(window)) problems.push_back(std::move(problem));
    };
    take(Form1);
    take(BuildAboutDialog());
    // This choice is not undone, so the group is left on item 1 afterwards.
    ClickItem(Form1->ControlSettingGroup, 1);  // the pinpoint captions
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    Click(Form1->AutoSetting);  // the button's caption while capturing
    take(Form1);
    // The second click ends the capture begun above. It has to come after the measuring, or the
    // capture caption would be gone by then.
    Click(Form1->AutoSetting);
    return problems;
}

}  // namespace sorvane::ui::test
