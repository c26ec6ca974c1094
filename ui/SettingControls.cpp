// Values into and out of the controls of the setting rows.
#include "ui/SettingControls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTrackBar.h"

namespace sorvane::ui {
namespace {

QString Name(const char* text) { return QString::fromLatin1(text); }

template <class Control>
Control* Find(const QWidget& form, const GameSettingField& row) {
    return form.findChild<Control*>(Name(row.control));
}

}  // namespace

QWidget* ControlOf(const QWidget& form, const GameSettingField& row) {
    switch (row.kind) {
        case SettingKind::kChoice:
            return Find<TRadioGroup>(form, row);
        case SettingKind::kLevel:
            return Find<TTrackBar>(form, row);
        case SettingKind::kCounter:
            return Find<QLineEdit>(form, row);
        case SettingKind::kButton:
            return Find<TComboBox>(form, row);
    }
    return nullptr;
}

QString ControlFault(const QWidget& form, const GameSettingField& row) {
    const QString what = Name(row.key) + QStringLiteral(": control ") + Name(row.control);
    if (form.findChild<QWidget*>(Name(row.control)) == nullptr)
        return what + QStringLiteral(" is missing from the window description");
    if (ControlOf(form, row) == nullptr)
        return what + QStringLiteral(" is not of the kind the row says");
    if (row.low > row.high) return what + QStringLiteral(": low above high");
    switch (row.kind) {
        case SettingKind::kChoice: {
            const int items = static_cast<int>(Find<TRadioGroup>(form, row)->items().size());
            if (row.low != 0 || row.high != items - 1)
                return what +
                       QStringLiteral(" has %1 items, the row 0..%2").arg(items).arg(row.high);
            break;
        }
        case SettingKind::kLevel: {
            const TTrackBar* bar = Find<TTrackBar>(form, row);
            if (bar->minimum() != row.low || bar->maximum() != row.high)
                return what +
                       QStringLiteral(" ranges %1..%2").arg(bar->minimum()).arg(bar->maximum());
            break;
        }
        case SettingKind::kCounter:
            if (form.findChild<QAbstractButton*>(Name(row.control) + QStringLiteral("Reset")) ==
                nullptr)
                return what + QStringLiteral(" has no reset button");
            break;
        case SettingKind::kButton:
            break;
    }
    return {};
}

void PutIntoControl(const QWidget& form, const GameSettingField& row, std::int32_t value) {
    switch (row.kind) {
        case SettingKind::kChoice:
            if (auto* group = Find<TRadioGroup>(form, row)) group->SetItemIndex(value);
            return;
        case SettingKind::kLevel:
            if (auto* bar = Find<TTrackBar>(form, row)) bar->SetPosition(value);
            return;
        case SettingKind::kCounter:
            if (auto* text = Find<QLineEdit>(form, row)) text->setText(QString::number(value));
            return;
        case SettingKind::kButton:
            return;
    }
}

std::int32_t ValueInControl(const QWidget& form, const GameSettingField& row, std::int32_t absent) {
    switch (row.kind) {
        case SettingKind::kChoice:
            if (const auto* group = Find<TRadioGroup>(form, row)) return group->ItemIndex();
            break;
        case SettingKind::kLevel:
            if (const auto* bar = Find<TTrackBar>(form, row)) return bar->Position();
            break;
        case SettingKind::kCounter:
            if (const auto* text = Find<QLineEdit>(form, row)) {
                bool isNumber = false;
                const int number = text->text().toInt(&isNumber, 10);
                return isNumber ? number : 0;
            }
            break;
        case SettingKind::kButton:
            if (const auto* list = Find<TComboBox>(form, row)) return list->ItemIndex();
            break;
    }
    return absent;
}

}  // namespace sorvane::ui
