// The game's folder: entering it (the settings file is read and written in
// the current folder) and asking the user for it, remembering the answer.
// Folder names are texts as ui/FileName.h makes them: any bytes the file
// system holds, also those that are not UTF-8, reach it unchanged.
#pragma once

#include <QString>
#include <optional>

namespace sorvane::ui {

/// Makes `folder` the process's current folder. Returns an empty text on
/// success, otherwise one line (no line break) naming the problem: the folder
/// does not exist, is not a folder, or cannot be entered (with the system's
/// reason); the current folder is then unchanged. The line shows the name
/// as DisplayFileName does.
QString EnterGameFolder(const QString& folder);

/// The process's current folder (as FileName.h carries names); empty when the
/// system cannot tell it.
QString CurrentFolder();

/// Asks for the game's folder with the window layer's folder chooser. It opens
/// at `start` when that is not empty, else at the folder remembered by
/// RememberGameFolder when that is still a folder, else at the home folder;
/// a folder whose name Qt cannot reach opens the chooser at the nearest
/// folder above it. Returns the chosen folder, or std::nullopt when the user
/// cancelled. Qt shows a name that is not UTF-8 with U+FFFD in it; such an
/// answer is matched against the entries the chooser listed, so the folder
/// returned is the one on disk.
std::optional<QString> ChooseGameFolder(const QString& start);

/// Remembers `folder` (made absolute, its bytes as they are) for the user's
/// next ChooseGameFolder (QSettings, in the user's configuration folder:
/// sorvane/sorvane-config.conf).
void RememberGameFolder(const QString& folder);

}  // namespace sorvane::ui
