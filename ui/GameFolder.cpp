// See GameFolder.h. Folder names travel as FileName.h carries them, so that a
// name that is not UTF-8 (a game unpacked from a Shift-JIS archive) reaches
// the file system as the very bytes it has there.
#include "ui/GameFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <filesystem>
#include <system_error>

#include "platform/vcl/SelectDirectory.h"
#include "ui/FileName.h"

namespace sorvane::ui {

namespace {

namespace fs = std::filesystem;

// The user's own settings of the tool, apart from the game's file:
// $XDG_CONFIG_HOME/sorvane/sorvane-config.conf.
const QString kOrganisation = QStringLiteral("sorvane");
const QString kApplication = QStringLiteral("sorvane-config");

const QString kLastFolderKey = QStringLiteral("lastGameFolder");

QString Problem(const QString& folder, const char* what) {
    return QStringLiteral("the game folder '%1' %2")
        .arg(DisplayFileName(folder), QString::fromUtf8(what));
}

fs::path PathOf(const QString& folder) { return fs::path(EncodeFileNameStd(folder)); }

bool IsFolder(const QString& folder) {
    std::error_code error;
    return !folder.isEmpty() && fs::is_directory(PathOf(folder), error);
}

/// Where Qt's chooser can open for `folder`: the folder itself, or, when its
/// name holds bytes that Qt cannot reach, the nearest folder above it that Qt
/// can, where it is listed.
QString ReachableStart(QString folder) {
    while (HasUndecodableBytes(folder)) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) return {};
        folder.truncate(slash == 0 ? 1 : slash);
    }
    return folder;
}

/// The entry of `parent` that Qt shows as `shown`, when exactly one does.
std::optional<fs::path> EntryShownAs(const fs::path& parent, const QString& shown) {
    std::optional<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();  // filename() is a temporary
        if (QFile::decodeName(QByteArray::fromStdString(name)) != shown) continue;
        if (found) return std::nullopt;  // two names look alike: neither is taken
        found = it->path().filename();
    }
    return found;
}

/// The folder that Qt's chooser answered with `chosen`, as FileName.h carries it.
QString FolderFromChooser(const QString& chosen) {
    // Qt decodes every name as UTF-8 and puts U+FFFD for what is not: only
    // then is the name looked up, component by component, among the entries
    // the chooser listed.
    if (!chosen.contains(QChar(0xFFFD))) return chosen;
    fs::path path;
    const QStringList parts = chosen.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i == 0 && part.isEmpty()) {
            path = "/";
            continue;
        }
        const std::optional<fs::path> entry =
            part.contains(QChar(0xFFFD)) ? EntryShownAs(path, part) : std::nullopt;
        path /= entry ? *entry : fs::path(part.toStdString());
    }
    return DecodeFileName(QByteArray::fromStdString(path.native()));
}

}  // namespace

QString EnterGameFolder(const QString& folder) {
    const fs::path path = PathOf(folder);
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

QString CurrentFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? QString() : DecodeFileName(QByteArray::fromStdString(here.native()));
}

std::optional<QString> ChooseGameFolder(const QString& start) {
    QString from = start;
    if (from.isEmpty()) {
        const QVariant value = QSettings(kOrganisation, kApplication).value(kLastFolderKey);
        // Kept as bytes; a text is what earlier versions wrote.
        const QString last = value.typeId() == QMetaType::QByteArray
                                 ? DecodeFileName(value.toByteArray())
                                 : value.toString();
        // A folder since removed (or a setting edited by hand) is no place to start.
        from = IsFolder(last) ? last : QDir::homePath();
    }
    const std::optional<QString> chosen = SelectDirectory(
        QCoreApplication::translate("GameFolder", "Sorvane のゲームフォルダを選択してください"),
        ReachableStart(from));
    if (!chosen) return std::nullopt;
    return FolderFromChooser(*chosen);
}

void RememberGameFolder(const QString& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(PathOf(folder), error);
    if (error) absolute = PathOf(folder);
    QSettings settings(kOrganisation, kApplication);
    std::string bytes = absolute.lexically_normal().native();
    if (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
    settings.setValue(kLastFolderKey, QByteArray::fromStdString(bytes));
}

}  // namespace sorvane::ui
