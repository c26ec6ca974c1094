// Joypad instance GUIDs of the SDL backend: a fixed pattern with the SDL
// instance id in Data1.
#include "platform/dinput/SdlInstanceGuid.h"

#include <cstring>

namespace {
constexpr GUID kJoystickInstanceBase = {
    0x00000000, 0xF2B6, 0x4F0A, {0x9A, 0x08, 0xA4, 0x18, 0x5A, 0xFD, 0xDF, 0x65}};
}  // namespace

GUID MakeJoystickInstanceGuid(std::int32_t id) {
    GUID guid = kJoystickInstanceBase;
    guid.Data1 = static_cast<std::uint32_t>(id);
    return guid;
}

std::optional<std::int32_t> JoystickInstanceIdFromGuid(const GUID& guid) {
    GUID pattern = guid;
    pattern.Data1 = 0;
    if (!(pattern == kJoystickInstanceBase)) return std::nullopt;
    return static_cast<std::int32_t>(guid.Data1);
}

GUID GuidFromBytes(const std::uint8_t (&bytes)[16]) {
    static_assert(sizeof(GUID) == 16);
    GUID guid;
    std::memcpy(&guid, bytes, sizeof guid);
    return guid;
}
