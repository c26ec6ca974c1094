// Values into and out of the controls of the settings table.
#include "ui/SettingControls.h"

#include <QString>

namespace sorvane::ui {
namespace {

// Overload set for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

bool IsButtonList(const SettingControl& row) {
    return std::holds_alternative<TComboBox * Ui_TForm1::*>(row.control);
}

QWidget* ControlOf(const Ui_TForm1& form, const SettingControl& row) {
    return std::visit([&form](auto member) -> QWidget* { return form.*member; }, row.control);
}

void PutIntoControl(const Ui_TForm1& form, const SettingControl& row, std::int32_t value) {
    std::visit(
        Overloaded{
            [&](TRadioGroup* Ui_TForm1::*group) { (form.*group)->SetItemIndex(value); },
            [&](TTrackBar* Ui_TForm1::*bar) { (form.*bar)->SetPosition(value); },
            [&](QLineEdit* Ui_TForm1::*text) { (form.*text)->setText(QString::number(value)); },
            [](TComboBox* Ui_TForm1::*) {},
        },
        row.control);
}

std::int32_t ValueInControl(const Ui_TForm1& form, const SettingControl& row) {
    return std::visit(
        Overloaded{
            [&](TRadioGroup* Ui_TForm1::*group) -> std::int32_t {
                return (form.*group)->ItemIndex();
            },
            [&](TTrackBar* Ui_TForm1::*bar) -> std::int32_t { return (form.*bar)->Position(); },
            [&](QLineEdit* Ui_TForm1::*text) -> std::int32_t {
                bool isNumber = false;
                const int number = (form.*text)->text().toInt(&isNumber, 10);
                return isNumber ? number : 0;
            },
            [&](TComboBox* Ui_TForm1::*list) -> std::int32_t { return (form.*list)->ItemIndex(); },
        },
        row.control);
}

}  // namespace sorvane::ui
