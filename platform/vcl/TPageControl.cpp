// Page control: a QTabWidget whose hidden tabs are never selected.
#include "platform/vcl/TPageControl.h"

#include <QTabBar>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

void TPageControl::SetTabVisible(QWidget* page, bool visible) {
    const int index = indexOf(page);
    if (index >= 0) setTabVisible(index, visible);
}

void TPageControl::SetActivePage(QWidget* page) {
    const int index = indexOf(page);
    if (index >= 0 && isTabVisible(index)) setCurrentIndex(index);
}
