// The instance GUIDs that the SDL backend hands out for joypads. Each one
// carries SDL's instance id, which names one attachment of one pad and, unlike
// SDL's device index, does not shift when another pad goes away.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dinput/DInputTypes.h"

/// The GUID offered for the pad with SDL instance id `id`.
GUID MakeJoystickInstanceGuid(std::int32_t id);

/// The SDL instance id carried by guid, or nothing when guid is not a joypad
/// instance GUID of this backend.
std::optional<std::int32_t> JoystickInstanceIdFromGuid(const GUID& guid);

/// SDL's 16-byte joystick GUID (bus, vendor, product, version, driver), as a GUID.
GUID GuidFromBytes(const std::uint8_t (&bytes)[16]);
