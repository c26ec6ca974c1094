// The SDL2 backend of the API layer.
#include "platform/dinput/SdlBackend.h"

namespace {

class SdlBackend final : public DInputBackend {
public:
    HRESULT Create(HINSTANCE, IDirectInput8A** object) override {
        if (object != nullptr) *object = nullptr;
        return DIERR_NOTINITIALIZED;
    }
    UINT JoyGetNumDevs() override { return 16; }
};

}  // namespace

DInputBackend& SdlBackendInstance() {
    static SdlBackend backend;
    return backend;
}
