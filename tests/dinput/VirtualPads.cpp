// Virtual pads and helpers shared by the joypad layer's tests.
#include "tests/dinput/VirtualPads.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dinput/DirectInput8Create.h"

SdlJoysticks::SdlJoysticks() {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlJoysticks::~SdlJoysticks() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

VirtualPad::VirtualPad(int axes, int buttons, int hats, SDL_JoystickType type) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    if (index < 0) return;
    instance_id_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
}

VirtualPad::VirtualPad(const SDL_VirtualJoystickDesc& desc) {
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    instance_id_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
}

bool VirtualPad::AddMapping(const char* mapping) const {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(Guid(), guid, sizeof guid);
    const std::string line = std::string(guid) + "," + SDL_JoystickName(joystick_) + "," + mapping;
    return SDL_GameControllerAddMapping(line.c_str()) >= 0;
}

SDL_VirtualJoystickDesc GameControllerDesc(Uint32 button_mask, const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    for (Uint32 bits = button_mask; bits != 0; bits &= bits - 1) ++desc.nbuttons;
    desc.button_mask = button_mask;
    desc.name = name;
    return desc;
}

SDL_VirtualJoystickDesc PlainPadDesc(int axes, int buttons, int hats, const char* name,
                                     Uint16 product) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = name;
    desc.vendor_id = 0x1209;  // a vendor id meant for tests and hobby devices
    desc.product_id = product;
    return desc;
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::Button(int button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::Axis(int axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualPad::Hat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(joystick_, hat, value); }

void VirtualPad::Unplug() {
    if (joystick_ == nullptr) return;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_id_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

InputRef CreateInput() {
    IDirectInput8A* input = nullptr;
    const HRESULT hr =
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr);
    EXPECT_EQ(hr, DI_OK);
    return InputRef(input);
}

std::vector<DIDEVICEINSTANCEA> EnumGameControllers(IDirectInput8A& input) {
    std::vector<DIDEVICEINSTANCEA> offered;
    const HRESULT hr = input.EnumDevices(
        DI8DEVCLASS_GAMECTRL,
        [](const DIDEVICEINSTANCEA* instance, void* context) -> BOOL {
            static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
            return DIENUM_CONTINUE;
        },
        &offered, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(hr, DI_OK);
    return offered;
}

DeviceRef OpenPad(IDirectInput8A& input, const GUID& instance) {
    IDirectInputDevice8A* raw = nullptr;
    EXPECT_EQ(input.CreateDevice(instance, &raw, nullptr), DI_OK);
    DeviceRef pad(raw);
    if (!pad) return pad;
    EXPECT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(pad->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    DIPROPRANGE range{};
    range.diph = {sizeof range, sizeof range.diph, 0, DIPH_DEVICE};
    range.lMin = -1000;
    range.lMax = 1000;
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    return pad;
}

HRESULT ReadPad(IDirectInputDevice8A& pad, DIJOYSTATE& state) {
    pad.Poll();
    return pad.GetDeviceState(sizeof state, &state);
}

void OnePadTest::Open() {
    input_ = CreateInput();
    ASSERT_TRUE(input_);
    const auto offered = EnumGameControllers(*input_);
    ASSERT_EQ(offered.size(), 1u);
    device_ = OpenPad(*input_, offered[0].guidInstance);
    ASSERT_TRUE(device_);
}

DIDEVCAPS OnePadTest::Caps() {
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    EXPECT_EQ(device_->GetCapabilities(&caps), DI_OK);
    return caps;
}

DIJOYSTATE OnePadTest::Read() {
    DIJOYSTATE state{};
    EXPECT_EQ(ReadPad(*device_, state), DI_OK);
    return state;
}

std::vector<int> OnePadTest::Held() {
    const DIJOYSTATE state = Read();
    std::vector<int> held;
    for (int j = 0; j < 32; ++j)
        if (state.rgbButtons[j] & 0x80) held.push_back(j);
    return held;
}
