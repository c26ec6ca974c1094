// Folder chooser: Qt's folder dialog, or the test hook.
#include "platform/vcl/SelectDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

#include "platform/vcl/HookSlot.h"

SelectDirectoryHook SetSelectDirectoryHook(SelectDirectoryHook hook) {
    return vcl_detail::ExchangeHook(std::move(hook));
}

std::optional<QString> SelectDirectory(const QString& caption, const QString& start) {
    if (const SelectDirectoryHook& hook = vcl_detail::HookSlot<SelectDirectoryHook>()) {
        const SelectDirectoryHook call = hook;
        return call(caption, start);
    }
    // Qt would look for the nearest folder that exists; ours is the current one.
    const QString from = QFileInfo(start).isDir() ? start : QDir::currentPath();
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption,
                                                             from, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}
