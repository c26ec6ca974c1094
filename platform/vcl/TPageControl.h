// Tabbed pages, one of which may be present with its tab hidden.
#pragma once

#include <QTabWidget>

class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent = nullptr);

    /// Shows or hides the tab of `page` (a page of this control; others are ignored). A page
    /// with a hidden tab stays present but is never selected: not by the user (mouse,
    /// Ctrl+Tab, arrow keys) and not by SetActivePage. Hiding the active page's tab moves
    /// the selection to another visible tab.
    void SetTabVisible(QWidget* page, bool visible);

    /// The page in front; nullptr when there are no pages.
    QWidget* ActivePage() const { return currentWidget(); }

    /// Brings `page` to the front. Ignored for a page that is not one of ours or whose tab
    /// is hidden.
    void SetActivePage(QWidget* page);
};
