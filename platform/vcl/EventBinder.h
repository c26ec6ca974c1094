// How a form's handlers reach its controls' events. A form binds them all in
// its constructor, one line a binding, as a table:
//
//     const EventBinder Bind(this);
//     Bind(SaveButton, &TForm1::SaveButtonClick);
//     Bind(MusicVolumeBar, &TForm1::MusicVolumeBarChange, &TForm1::WindowSettingClick);
//
// Which event a control's binding fills is the table of NotifyEventOf and
// MouseMoveEventOf below: the handler's type picks between the events of a
// control that has several. Several handlers run in the order given.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <array>

#include "platform/vcl/Guard.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEvents.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TTrackBar.h"

// Which event a binding fills, for each control of the layer: the one a
// sender-only handler binds to, and the mouse-move event where there is one.
// clang-format off
constexpr auto NotifyEventOf(TImage*) { return &TImage::OnClick; }
constexpr auto NotifyEventOf(TRadioGroup*) { return &TRadioGroup::OnClick; }
constexpr auto NotifyEventOf(TComboBox*) { return &TComboBox::OnChange; }
constexpr auto NotifyEventOf(TTrackBar*) { return &TTrackBar::OnChange; }
constexpr auto NotifyEventOf(TTabSheet*) { return &TTabSheet::OnShow; }
constexpr auto NotifyEventOf(TTimer*) { return &TTimer::OnTimer; }
constexpr auto MouseMoveEventOf(TImage*) { return &TImage::OnMouseMove; }
constexpr auto MouseMoveEventOf(TTabSheet*) { return &TTabSheet::OnMouseMove; }
// clang-format on

template <class Form>
class EventBinder {
public:
    using Notify = void (Form::*)(TObject* Sender);
    using CloseQuery = void (Form::*)(TObject* Sender, bool& CanClose);
    using MouseMove = void (Form::*)(TObject* Sender, TShiftState Shift, int X, int Y);

    /// Binds handlers of `form`, which must outlive every control bound.
    explicit EventBinder(Form* form) : form_(form) {}

    /// A control's event of NotifyEventOf (a click, a change, a showing, a tick).
    template <class Control, class... More>
    requires requires(Control* control) { NotifyEventOf(control); }
    void operator()(Control* target, Notify handler, More... more) const {
        target->*NotifyEventOf(target) = Chain(handler, more...);
    }

    /// Mouse movements over a picture or a page.
    template <class Control>
    requires requires(Control* control) { MouseMoveEventOf(control); }
    void operator()(Control* target, MouseMove handler) const {
        target->*MouseMoveEventOf(target) = Moves(handler);
    }

    // A form's own events (the form is of a class derived from TForm):
    // OnShow, OnCloseQuery and mouse movements over its bare surface.
    template <class... More>
    void operator()(TForm* target, Notify handler, More... more) const {
        target->OnShow = Chain(handler, more...);
    }
    void operator()(TForm* target, CloseQuery handler) const {
        target->OnCloseQuery = [form = form_, handler](TObject* sender, bool& canClose) {
            (form->*handler)(sender, canClose);
        };
    }
    void operator()(TForm* target, MouseMove handler) const {
        target->OnMouseMove = Moves(handler);
    }

    /// A push button's click (Qt's own button: the layer adds nothing to it).
    /// The handlers are guarded as the layer's events are.
    template <class... More>
    void operator()(QAbstractButton* target, Notify handler, More... more) const {
        QObject::connect(target, &QAbstractButton::clicked, target,
                         [target, call = Chain(handler, more...)] { Guarded(call, target); });
    }

private:
    template <class... More>
    TNotifyEvent Chain(Notify first, More... more) const {
        return [form = form_, handlers = std::array<Notify, 1 + sizeof...(More)>{first, more...}](
                   TObject* sender) {
            for (const Notify handler : handlers) (form->*handler)(sender);
        };
    }

    TMouseMoveEvent Moves(MouseMove handler) const {
        return [form = form_, handler](TObject* sender, TShiftState shift, int x, int y) {
            (form->*handler)(sender, shift, x, y);
        };
    }

    Form* form_;
};
