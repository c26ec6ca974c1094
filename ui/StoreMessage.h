// The settings store's messages in the window's language. The store and the
// log keep their CP932 texts; the window finds which message a text is (by
// its number) and shows the translation with the same file, key or line in
// it.
#pragma once

#include <QString>
#include <string_view>

#include "settings/InfMessages.h"

namespace sorvane::ui {

/// The store's message `cp932` (as in COrunInf::LastMessage) for the window:
/// the translation of its text with its arguments in it. In Japanese that is
/// the message itself, byte for byte. A text that is none of the store's
/// messages (or was cut inside its fixed text) is shown as it stands.
QString StoreMessage(std::string_view cp932);

/// Message `id` with its arguments (UTF-8 texts), translated.
QString StoreMessage(sorvane::settings::InfMessage id, const QString& arg1 = {},
                     const QString& arg2 = {}, const QString& arg3 = {});

}  // namespace sorvane::ui
