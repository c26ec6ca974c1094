// Entry points of the layer: they hand every request to the active backend,
// which is SDL2 unless a test installed its own.
#include "platform/dinput/DirectInput8Create.h"

#include "platform/dinput/DInputBackend.h"
#include "platform/dinput/SdlBackend.h"

namespace {

DInputBackend* g_installed = nullptr;

DInputBackend& Active() {
    if (g_installed != nullptr) return *g_installed;
    return SdlBackendInstance();
}

}  // namespace

DInputBackend* SetDInputBackend(DInputBackend* backend) {
    DInputBackend* previous = &Active();
    g_installed = backend;
    return previous;
}

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, IDirectInput8A** object,
                           void* outer) {
    if (object == nullptr) return DIERR_INVALIDPARAM;
    *object = nullptr;
    if (outer != nullptr) return DIERR_NOAGGREGATION;
    if (version != DIRECTINPUT_VERSION || !(riid == IID_IDirectInput8A)) return DIERR_INVALIDPARAM;
    IDirectInput8A* created = nullptr;
    const HRESULT hr = Active().Create(instance, &created);
    if (FAILED(hr) || created == nullptr) {
        if (created != nullptr) created->Release();
        return FAILED(hr) ? hr : DIERR_NOTINITIALIZED;
    }
    *object = created;
    return DI_OK;
}

UINT joyGetNumDevs() { return Active().JoyGetNumDevs(); }

void DInputStartAhead() { Active().StartAhead(); }

void DInputSetRuntimeChoice(RuntimeChoice choice) { Active().SetRuntimeChoice(choice); }

bool DInputPadRuntime(PadRuntimeReport& report) { return Active().PadRuntime(report); }

bool DInputDevicesChanged() { return Active().DevicesChanged(); }

const char* DeviceButtonLabel(IDirectInputDevice8A* device, DWORD button) {
    return device != nullptr ? device->ButtonLabel(button) : nullptr;
}
