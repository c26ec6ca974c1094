// Parsing of virtual pad descriptions and their attachment to SDL.
#include "tests/wine/PadFile.h"

#include <cstdlib>
#include <sstream>

namespace {

// Base 0 lets strtol take decimal, 0x hex and octal with a leading 0, so 010 reads as 8. Empty
// text, trailing characters, negatives and values above max are refused, and out is then left
// untouched.
bool ParseNumber(const std::string& text, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < 0 || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// Blank lines, # lines and malformed ones all give nullopt. Words split at whitespace, so neither
// the name nor the mapping can contain a space; a repeated key overwrites the earlier value.
std::optional<PadDescription> ParsePadDescription(const std::string& line) {
    std::istringstream words(line);
    PadDescription description;
    if (!(words >> description.name) || description.name[0] == '#') return std::nullopt;
    std::string word;
    while (words >> word) {
        // Only the first = separates key from value; a mapping may hold more of them.
        const auto eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        long number = 0;
        if (key == "type") {
            if (value == "plain")
                description.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            else if (value == "gamecontroller")
                description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            else
                return std::nullopt;
        } else if (key == "mapping") {
            description.mapping = value;
        } else if (!ParseNumber(value, 0xFFFF, number)) {
            return std::nullopt;
        } else if (key == "axes") {
            description.axes = static_cast<int>(number);
        } else if (key == "buttons") {
            description.buttons = static_cast<int>(number);
        } else if (key == "hats") {
            description.hats = static_cast<int>(number);
        } else if (key == "vendor") {
            description.vendor = static_cast<Uint16>(number);
        } else if (key == "product") {
            description.product = static_cast<Uint16>(number);
        } else {
            return std::nullopt;
        }
    }
    return description;
}

// Returns the opened joystick, or nullptr after detaching whatever was already attached.
SDL_Joystick* AttachPad(const PadDescription& description) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(description.type);
    desc.naxes = static_cast<Uint16>(description.axes);
    desc.nbuttons = static_cast<Uint16>(description.buttons);
    desc.nhats = static_cast<Uint16>(description.hats);
    desc.vendor_id = description.vendor;
    desc.product_id = description.product;
    desc.name = description.name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return nullptr;
    if (!description.mapping.empty()) {
        // 32 hex digits and the terminating zero.
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const std::string line =
            std::string(guid) + "," + description.name + "," + description.mapping;
        // SDL returns 1 for a new mapping and 0 for an updated one, so only a negative result is a
        // failure.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            SDL_JoystickDetachVirtual(index);
            return nullptr;
        }
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) SDL_JoystickDetachVirtual(index);
    return joystick;
}

void DetachPad(SDL_Joystick* joystick) {
    if (joystick == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    // Detaching takes a device index, which shifts as devices come and go, so the current one is
    // looked up by the lasting instance id.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    // The handle is closed even when no listed device matched.
    SDL_JoystickClose(joystick);
}
