// Virtual pads described in text, one per line, so that the same pads can be
// attached in this process and inside Wine's joystick bus driver:
//   NAME key=value ...
// with type=plain|gamecontroller, axes=, buttons=, hats=, vendor=, product=
// (numbers in C notation) and mapping= (the part of an SDL mapping after the
// name, "a:b0,b:b1,..."; it may contain no blank).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

struct PadDescription {
    std::string name;
    SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
    Uint16 vendor = 0;
    Uint16 product = 0;
    std::string mapping;  // empty: none
};

/// The pad a line describes; nothing for an empty line, a comment (#) or a
/// line with an unknown key or a malformed number.
std::optional<PadDescription> ParsePadDescription(const std::string& line);

/// Attaches `description` as an SDL virtual joystick, adds its mapping for the pad's
/// GUID and opens it. Null (with SDL's error set) when SDL refuses any step;
/// a pad that was attached is then detached again.
SDL_Joystick* AttachPad(const PadDescription& description);

/// Detaches the virtual joystick `joystick` and closes it. Never fails.
void DetachPad(SDL_Joystick* joystick);
