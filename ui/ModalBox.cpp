// Whether a box waits for the user's answer.
#include "ui/ModalBox.h"

#include <QApplication>

#include "platform/vcl/MessageBox.h"
#include "ui/Unit2.h"

namespace sorvane::ui {

bool BoxOpen() {
    return MessageBoxOpen() || QApplication::activeModalWidget() != nullptr ||
           (AboutDialog != nullptr && AboutDialog->IsModal());
}

}  // namespace sorvane::ui
