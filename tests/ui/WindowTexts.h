// What a window shows as text, for the language tests: every visible text of
// a window with the control it belongs to, whether a text holds Japanese, and
// which texts do not fit the width their control is given.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace sorvane::ui::test {

/// One text on screen: the control's object name, what kind of text it is
/// ("text", "title", "item", "tab", "hint", "entry") and the text.
struct ShownText {
    std::string control;
    std::string kind;
    QString text;
};

/// Every text of `window` that the user can see: captions, titles, radio
/// items, tab captions of the shown tabs, list entries, hints and labels of
/// visible controls, on every page whose tab is shown. Pages are brought to
/// the front in turn; the first page is in front again afterwards.
std::vector<ShownText> VisibleTexts(QWidget* window);

/// True when `text` holds kana, kanji, Japanese punctuation or full-width forms.
bool HasJapanese(const QString& text);

/// One line for each visible text of `window` that is wider than the room its
/// control gives it (buttons, radio items, group titles, labels, list
/// entries, the tabs); empty when everything fits.
std::vector<std::string> CutOffTexts(QWidget* window);

/// CutOffTexts of the started main window and the About box in every state
/// that changes their texts: as started, with the pinpoint captions, and with
/// the capture button's caption while a capture runs (cancelled again after).
std::vector<std::string> CutOffTextsInEveryState();

}  // namespace sorvane::ui::test
