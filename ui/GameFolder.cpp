// See GameFolder.h.
#include "ui/GameFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <filesystem>
#include <system_error>

#include "platform/vcl/SelectDirectory.h"

namespace sorvane::ui {

namespace {

// The user's own settings of the tool, apart from the game's file:
// $XDG_CONFIG_HOME/sorvane/sorvane-config.conf.
const QString kOrganisation = QStringLiteral("sorvane");
const QString kApplication = QStringLiteral("sorvane-config");

const QString kLastFolderKey = QStringLiteral("lastGameFolder");

QString Problem(const QString& folder, const char* what) {
    return QStringLiteral("the game folder '%1' %2").arg(folder, QString::fromUtf8(what));
}

}  // namespace

QString EnterGameFolder(const QString& folder) {
    namespace fs = std::filesystem;
    const fs::path path(QFile::encodeName(folder).toStdString());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return Problem(folder, "does not exist");
    if (error)
        return Problem(folder, "cannot be entered: ") + QString::fromStdString(error.message());
    if (!fs::is_directory(status)) return Problem(folder, "is not a folder");
    fs::current_path(path, error);
    if (error)
        return Problem(folder, "cannot be entered: ") + QString::fromStdString(error.message());
    return {};
}

std::optional<QString> ChooseGameFolder(const QString& start) {
    QString from = start;
    if (from.isEmpty()) {
        const QString last =
            QSettings(kOrganisation, kApplication).value(kLastFolderKey).toString();
        // A folder since removed (or a setting edited by hand) is no place to start.
        from = !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
    }
    return SelectDirectory(QStringLiteral("Sorvane のゲームフォルダを選択してください"), from);
}

void RememberGameFolder(const QString& folder) {
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kLastFolderKey, QDir(folder).absolutePath());
}

}  // namespace sorvane::ui
