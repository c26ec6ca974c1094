// Page control: a QTabWidget whose hidden tabs are never selected.
#include "platform/vcl/TPageControl.h"

#include <QTabBar>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

void TPageControl::SetTabVisible(QWidget* page, bool visible) {
    const int index = indexOf(page);
    if (index < 0) return;
    setTabVisible(index, visible);
    // Ctrl+Tab, the arrow keys and the wheel on the tab bar skip disabled tabs but not
    // hidden ones; disabling the tab (not the page) keeps them off it.
    tabBar()->setTabEnabled(index, visible && page->isEnabled());
}

void TPageControl::SetActivePage(QWidget* page) {
    const int index = indexOf(page);
    if (index >= 0 && isTabVisible(index)) setCurrentIndex(index);
}
