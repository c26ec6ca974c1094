// The input system object of the SDL backend.
#include "platform/dinput/SdlDirectInput.h"

#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>

#include "platform/dinput/KeyboardDevice.h"
#include "platform/dinput/SdlInstanceGuid.h"
#include "platform/dinput/SdlJoystickDevice.h"
#include "platform/dinput/SdlJoystickSubsystem.h"
#include "platform/dinput/SdlLibrary.h"
#include "platform/dinput/WinePrefix.h"

namespace {

// Enumeration works on a snapshot of the instance ids so that devices created
// (or pads unplugged) by a callback do not shift what is offered next.
constexpr int kMaxOffered = 64;

// The Wine prefix's answer read by a start begun ahead, on its thread; read
// and cleared by the next Create once SdlJoystickSubsystem::Start has waited
// for that thread.
std::optional<bool> g_ahead_maps_controllers;

// HID usage of a game pad: generic desktop page, game pad usage.
constexpr WORD kUsagePageGeneric = 0x01;
constexpr WORD kUsageGamePad = 0x05;

void CopyName(char (&target)[MAX_PATH], const char* text) {
    std::snprintf(target, sizeof target, "%s", text != nullptr ? text : "");
}

BOOL OfferJoysticks(LPDIENUMDEVICESCALLBACKA callback, void* context) {
    SdlJoystickSubsystem::Refresh();  // notice pads plugged in or out
    std::array<SDL_JoystickID, kMaxOffered> ids{};
    const int count = std::min(Sdl().NumJoysticks(), kMaxOffered);
    for (int i = 0; i < count; ++i)
        ids[static_cast<std::size_t>(i)] = Sdl().JoystickGetDeviceInstanceID(i);

    for (int n = 0; n < count; ++n) {
        const SDL_JoystickID id = ids[static_cast<std::size_t>(n)];
        int index = -1;
        for (int i = 0, now = Sdl().NumJoysticks(); i < now && index < 0; ++i)
            if (Sdl().JoystickGetDeviceInstanceID(i) == id) index = i;
        if (index < 0) continue;  // went away during an earlier callback

        DIDEVICEINSTANCEA instance{};
        instance.dwSize = sizeof instance;
        instance.guidInstance = MakeJoystickInstanceGuid(id);
        instance.guidProduct = GuidFromBytes(Sdl().JoystickGetDeviceGUID(index).data);
        instance.dwDevType = DI8DEVTYPE_GAMEPAD;
        CopyName(instance.tszInstanceName, Sdl().JoystickNameForIndex(index));
        CopyName(instance.tszProductName, Sdl().JoystickNameForIndex(index));
        instance.wUsagePage = kUsagePageGeneric;
        instance.wUsage = kUsageGamePad;
        if (callback(&instance, context) == DIENUM_STOP) return DIENUM_STOP;
    }
    return DIENUM_CONTINUE;
}

}  // namespace

HRESULT SdlDirectInput::Create(IDirectInput8A** object) {
    if (object == nullptr) return DIERR_INVALIDPARAM;
    *object = nullptr;
    const bool started = SdlJoystickSubsystem::Start();
    const std::optional<bool> ahead = std::exchange(g_ahead_maps_controllers, std::nullopt);
    if (!started) return DIERR_NOTINITIALIZED;
    auto* created = new (std::nothrow) SdlDirectInput(ahead ? *ahead : WineMapsControllersHere());
    if (created == nullptr) {
        SdlJoystickSubsystem::Stop();
        return DIERR_OUTOFMEMORY;
    }
    *object = created;
    return DI_OK;
}

void SdlDirectInput::StartAhead() {
    SdlJoystickSubsystem::StartAhead([] { g_ahead_maps_controllers = WineMapsControllersHere(); });
}

SdlDirectInput::~SdlDirectInput() { SdlJoystickSubsystem::Stop(); }

ULONG SdlDirectInput::AddRef() { return ++references_; }

ULONG SdlDirectInput::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT SdlDirectInput::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) {
    if (device == nullptr) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (outer != nullptr) return DIERR_NOAGGREGATION;
    if (guid == GUID_SysKeyboard) {
        auto* keyboard = new (std::nothrow) KeyboardDevice(*this);
        if (keyboard == nullptr) return DIERR_OUTOFMEMORY;
        *device = keyboard;
        return DI_OK;
    }
    const auto id = JoystickInstanceIdFromGuid(guid);
    if (!id) return DIERR_DEVICENOTREG;
    HRESULT result = DI_OK;
    *device = SdlJoystickDevice::Open(*this, *id, map_controllers_, &result);
    return result;
}

HRESULT SdlDirectInput::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                    void* context, DWORD) {
    if (callback == nullptr || device_class != DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
    OfferJoysticks(callback, context);
    return DI_OK;
}
