// The application object: creates the forms in order, runs the event loop,
// destroys the forms in reverse order, guards every event dispatch against
// exceptions and feeds the keyboard to the input layer.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/vcl/Exception.h"

class TApplication;

/// The one application object; nullptr when there is none.
extern TApplication* Application;

class TApplication {
public:
    /// Creates the Qt application (keeping `argc` and `argv`, which must outlive this
    /// object) and becomes `Application`. Only one may exist at a time.
    TApplication(int& argc, char** argv);

    /// Destroys the forms in reverse order of creation, then the Qt application.
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Nothing to prepare beyond construction; kept for the entry point's sequence.
    void Initialize() {}

    /// Creates a hidden form of type T (a QWidget with a default constructor). `reference`
    /// points at the form's storage before T's construction begins, so the constructor and
    /// the handlers it runs can reach the form through it. The first form created becomes the
    /// main form, whose closing ends Run(); if the main form is destroyed, the next form
    /// created takes its place. An exception from T's constructor frees the storage, resets
    /// `reference` to nullptr and propagates. A form may also be destroyed early with delete;
    /// the application then leaves it out.
    template <class T>
    void CreateForm(T*& reference);

    /// Shows the main form and runs the event loop until the main form has closed.
    /// Returns at once when there is no main form.
    void Run();

    /// The standard error box, for use inside catch (...): an Exception shows its message,
    /// std::bad_alloc "メモリが不足しています。", any other failure (an Exception without a
    /// message included) "予期しないエラーが発生しました。" followed on a line of its own by
    /// what() of a std::exception when that is not empty; the text is translated like the
    /// window's. MB_ICONERROR | MB_OK, captioned with the application's name (through the
    /// message box hook when one is installed). Never an empty text; never throws. Works also
    /// without an Application, and outside a catch (the unexpected error's text alone).
    static void HandleException();

    /// Key presses and releases of the application's active window are passed to `onKey` as
    /// key codes (see ScanCode.h); `onReleaseAll` runs when the application loses the focus.
    /// Auto-repeated events are not passed. Empty functions remove the handlers.
    void SetKeyHandler(std::function<void(std::uint8_t dik, bool down)> onKey,
                       std::function<void()> onReleaseAll);

    /// The desktop session is about to end: runs the close query of every visible form, as a
    /// close would, and returns false as soon as one keeps its form open (the session manager
    /// is then asked to cancel the end of the session). When all agree, returns true, and the
    /// forms then close without asking again, so that the session can end; a key or mouse
    /// button pressed in the application afterwards (the session went on after all) makes
    /// them ask again. The session manager's request to save (on X11) arrives here when it
    /// lets the application ask the user; without that leave nothing is asked.
    bool QueryEndSession();

private:
    // A form's close ends Run() when it is the main form, and asks nothing once the end of
    // the session was agreed.
    friend class TForm;

    /// The main form; nullptr before the first form was created or once it was destroyed.
    QWidget* MainForm() const { return mainForm_.data(); }

    /// Ends Run() (the forms stay).
    void Terminate();

    /// True when `form` agreed in the latest QueryEndSession that agreed as a whole, until the
    /// user next presses a key or a mouse button.
    bool SessionEndAgreed(const QWidget* form) const;

    /// Called by the event guard with every event before it is dispatched.
    void FilterEvent(QObject* receiver, QEvent* event);

    struct Form {
        QPointer<QWidget> form;
        void (*destroy)(QWidget*);
    };

    template <class T>
    static void DestroyForm(QWidget* form) {
        T* typed = static_cast<T*>(form);
        typed->~T();
        ::operator delete(static_cast<void*>(typed), sizeof(T));
    }

    void AddForm(QWidget* form, void (*destroy)(QWidget*));
    void ReleaseAllKeys();

    class GuardedApplication;
    std::unique_ptr<GuardedApplication> app_;
    std::vector<Form> forms_;
    QPointer<QWidget> mainForm_;
    bool terminated_ = false;
    std::vector<QPointer<QWidget>> sessionEndAgreed_;
    std::function<void(std::uint8_t, bool)> onKey_;
    std::function<void()> onReleaseAll_;
};

template <class T>
void TApplication::CreateForm(T*& reference) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned form type");
    // The reference must be valid while T's constructor runs (its handlers reach the form
    // through the global reference), so the storage comes first and the object is built in
    // it. Once construction ends the reference is set again from the pointer the placement
    // new yields, which is the pointer the rest of the program uses.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    T* form = nullptr;
    try {
        form = ::new (storage) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage, sizeof(T));
        throw;
    }
    reference = form;
    AddForm(form, &DestroyForm<T>);
}
