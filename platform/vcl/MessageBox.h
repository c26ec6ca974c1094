// The modal message box with the flag and answer values the forms are
// written with, and a hook through which tests answer it.
#pragma once

#include <QString>
#include <functional>

// Buttons (low nibble).
constexpr int MB_OK = 0x00;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
// Icons.
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONWARNING = 0x30;

// Answers (an OK-only box answers 1).
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// Shows `text` (plain text; '\n' starts a new line) in a modal box captioned `caption`,
/// with the icon and buttons of `flags`, and returns the button that closed it.
/// The first button (OK or Yes) is the default. Esc and the close box answer IDCANCEL
/// where a Cancel button exists (and OK in an OK-only box); a Yes/No box can only be
/// closed with Yes or No. Other button values show an OK button, other icon values none.
/// With a hook installed the hook's answer is returned and nothing is shown.
int MessageBox(const QString& text, const QString& caption, int flags);

using MessageBoxHook = std::function<int(const QString& text, const QString& caption, int flags)>;

/// Installs `hook` (empty: show real boxes again); returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

/// True while a MessageBox call has not returned yet: a real box is shown, or the hook is
/// answering. Work that must wait for the user's answer (a timer that would otherwise tick
/// inside the box's own event loop) asks here.
bool MessageBoxOpen();
