// The SDL2 backend of the API layer.
#include "platform/dinput/SdlBackend.h"

#include "platform/dinput/SdlDirectInput.h"
#include "platform/dinput/SdlJoystickSubsystem.h"

namespace {

// SDL numbers joysticks without a fixed limit; the multimedia joystick count
// the input code asks for is the classic 16.
constexpr UINT kSupportedJoysticks = 16;

class SdlBackend final : public DInputBackend {
public:
    HRESULT Create(HINSTANCE, IDirectInput8A** object) override {
        return SdlDirectInput::Create(object);
    }
    UINT JoyGetNumDevs() override { return kSupportedJoysticks; }
    bool DevicesChanged() override { return SdlJoystickSubsystem::TakeDeviceChanges(); }
    void StartAhead() override { SdlDirectInput::StartAhead(); }
    void SetRuntimeChoice(RuntimeChoice choice) override {
        SdlDirectInput::SetRuntimeChoice(choice);
    }
    bool PadRuntime(PadRuntimeReport& report) override {
        return SdlDirectInput::LastReport(report);
    }
};

}  // namespace

DInputBackend& SdlBackendInstance() {
    static SdlBackend backend;
    return backend;
}
