// The game's folder: entering it (the settings file is read and written in
// the current folder) and asking the user for it, remembering the answer.
#pragma once

#include <QString>
#include <optional>

namespace sorvane::ui {

/// Makes `folder` the process's current folder. Returns an empty text on
/// success, otherwise one line (no line break) naming the problem: the folder
/// does not exist, is not a folder, or cannot be entered (with the system's
/// reason); the current folder is then unchanged.
QString EnterGameFolder(const QString& folder);

/// Asks for the game's folder with the window layer's folder chooser. It opens
/// at `start` when that is not empty, else at the folder remembered by
/// RememberGameFolder when that is still a folder, else at the home folder.
/// Returns the chosen folder, or std::nullopt when the user cancelled.
std::optional<QString> ChooseGameFolder(const QString& start);

/// Remembers `folder` for the user's next ChooseGameFolder (QSettings, in the
/// user's configuration folder: sorvane/sorvane-config.conf).
void RememberGameFolder(const QString& folder);

}  // namespace sorvane::ui
