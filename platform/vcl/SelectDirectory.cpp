// Folder chooser: Qt's folder dialog, or the test hook.
#include "platform/vcl/SelectDirectory.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>

namespace {

SelectDirectoryHook& Hook() {
    static SelectDirectoryHook hook;
    return hook;
}

}  // namespace

SelectDirectoryHook SetSelectDirectoryHook(SelectDirectoryHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

std::optional<QString> SelectDirectory(const QString& caption, const QString& start) {
    if (const SelectDirectoryHook& hook = Hook()) {
        const SelectDirectoryHook call = hook;
        return call(caption, start);
    }
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption,
                                                             start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}
