// Remembering the runtime choice per game folder.
#include "ui/RuntimeChoiceStore.h"

#include <QSettings>

#include "ui/FileName.h"

namespace sorvane::ui {

namespace {

constexpr char kOrganisation[] = "sorvane";
constexpr char kApplication[] = "sorvane-config";

// One key per folder: its bytes percent-encoded, so that a slash is no group
// separator and a name that is not UTF-8 keeps its bytes.
QString KeyOf(const QString& folder) {
    return QStringLiteral("RuntimeChoice/") +
           QString::fromLatin1(EncodeFileName(folder).toPercentEncoding());
}

}  // namespace

RuntimeChoice RememberedRuntimeChoice(const QString& folder) {
    bool ok = false;
    const int value = QSettings(kOrganisation, kApplication).value(KeyOf(folder)).toInt(&ok);
    if (!ok || value <= 0 || value >= kRuntimeChoices) return RuntimeChoice::Detected;
    return static_cast<RuntimeChoice>(value);
}

void RememberRuntimeChoice(const QString& folder, RuntimeChoice choice) {
    QSettings settings(kOrganisation, kApplication);
    if (choice == RuntimeChoice::Detected)
        settings.remove(KeyOf(folder));
    else
        settings.setValue(KeyOf(folder), static_cast<int>(choice));
}

}  // namespace sorvane::ui
