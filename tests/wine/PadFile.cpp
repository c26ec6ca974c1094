// Parsing of virtual pad descriptions and their attachment to SDL.
#include "tests/wine/PadFile.h"

#include <cstdlib>
#include <sstream>

namespace {

bool ParseNumber(const std::string& text, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < 0 || value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<PadSpec> ParsePadSpec(const std::string& line) {
    std::istringstream words(line);
    PadSpec spec;
    if (!(words >> spec.name) || spec.name[0] == '#') return std::nullopt;
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        long number = 0;
        if (key == "type") {
            if (value == "plain")
                spec.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            else if (value == "gamecontroller")
                spec.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            else
                return std::nullopt;
        } else if (key == "mapping") {
            spec.mapping = value;
        } else if (!ParseNumber(value, 0xFFFF, number)) {
            return std::nullopt;
        } else if (key == "axes") {
            spec.axes = static_cast<int>(number);
        } else if (key == "buttons") {
            spec.buttons = static_cast<int>(number);
        } else if (key == "hats") {
            spec.hats = static_cast<int>(number);
        } else if (key == "vendor") {
            spec.vendor = static_cast<Uint16>(number);
        } else if (key == "product") {
            spec.product = static_cast<Uint16>(number);
        } else {
            return std::nullopt;
        }
    }
    return spec;
}

SDL_Joystick* AttachPad(const PadSpec& spec) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(spec.type);
    desc.naxes = static_cast<Uint16>(spec.axes);
    desc.nbuttons = static_cast<Uint16>(spec.buttons);
    desc.nhats = static_cast<Uint16>(spec.hats);
    desc.vendor_id = spec.vendor;
    desc.product_id = spec.product;
    desc.name = spec.name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return nullptr;
    if (!spec.mapping.empty()) {
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const std::string line = std::string(guid) + "," + spec.name + "," + spec.mapping;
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
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(joystick);
}
