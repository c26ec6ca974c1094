// The input system object a caller of the joypad API double holds.
#include "platform/dinput/fake/RecordingInput.h"

#include <cstdio>
#include <string>

#include "platform/dinput/fake/FakeDirectInput.h"

namespace sorvane::fake {
namespace {
// Stands between a caller and an inner input object, sending CreateDevice and EnumDevices through
// FakeDirectInput::Intercept and reference changes through CountReference. When references_
// reaches 0 the inner object is released and nulled. Both calls then pass a false flag to
// Intercept, and their lambdas depend on it because they use inner_ unchecked.
const std::string kName = "DirectInput";
}  // namespace

RecordingInput::RecordingInput(FakeDirectInput& fake, IDirectInput8A& inner)
    : fake_(fake), inner_(&inner) {}

RecordingInput::~RecordingInput() {
    if (inner_ != nullptr) inner_->Release();
}

ULONG RecordingInput::AddRef() { return fake_.CountReference(kName, references_, 1); }

ULONG RecordingInput::Release() {
    const ULONG left = fake_.CountReference(kName, references_, -1);
    if (references_ == 0 && inner_ != nullptr) {
        inner_->Release();
        inner_ = nullptr;
    }
    return left;
}

HRESULT RecordingInput::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) {
    FakeUnit* unit = fake_.FindUnit(guid);
    const std::string name = unit != nullptr ? unit->Name() : "unknown";
    // Cleared before Intercept, so a call that fails without reaching the inner object still
    // leaves null.
    if (device != nullptr) *device = nullptr;
    return fake_.Intercept(
        Call::CreateDevice, name, references_ > 0,
        [&](int) {
            IDirectInputDevice8A* created = nullptr;
            // A null device is passed on as null, so created stays null and the next line cannot
            // write through it.
            const HRESULT hr = inner_->CreateDevice(guid, device ? &created : nullptr, outer);
            if (created != nullptr) *device = fake_.Wrap(*created, guid);
            return hr;
        },
        name);
}

HRESULT RecordingInput::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                    void* context, DWORD flags) {
    // Two ten-digit numbers make at most 33 characters, so 48 bytes are enough.
    char arguments[48];
    std::snprintf(arguments, sizeof(arguments), "class=%u flags=%u", device_class, flags);
    return fake_.Intercept(
        Call::EnumDevices, kName, references_ > 0,
        [&](int budget) {
            return OfferAtMost(budget, callback, context, [&](auto offer, void* offer_context) {
                return inner_->EnumDevices(device_class, offer, offer_context, flags);
            });
        },
        {}, arguments);
}

}  // namespace sorvane::fake
