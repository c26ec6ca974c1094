// The folder chooser, and a hook through which tests answer it.
#pragma once

#include <QString>
#include <functional>
#include <optional>

/// Shows a modal folder chooser captioned `caption` that opens at `start` (or
/// the process's current folder when `start` is empty or not a folder) and
/// lists folders only. Returns the chosen folder's absolute path, or
/// std::nullopt when the user cancelled.
/// With a hook installed the hook's answer is returned and nothing is shown.
std::optional<QString> SelectDirectory(const QString& caption, const QString& start);

using SelectDirectoryHook =
    std::function<std::optional<QString>(const QString& caption, const QString& start)>;

/// Installs `hook` (empty: show the real chooser again); returns the previous hook.
SelectDirectoryHook SetSelectDirectoryHook(SelectDirectoryHook hook);
