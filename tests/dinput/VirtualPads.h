// Test helpers: SDL virtual joysticks standing in for real pads, and small
// owners for the layer's reference-counted objects.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/DirectInput8Create.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/IDirectInputDevice8A.h"

struct ReleaseRef {
    template <typename T>
    void operator()(T* object) const {
        if (object != nullptr) object->Release();
    }
};
using InputRef = std::unique_ptr<IDirectInput8A, ReleaseRef>;
using DeviceRef = std::unique_ptr<IDirectInputDevice8A, ReleaseRef>;

/// Holds the test's own reference on SDL's joystick and game-controller
/// subsystems, so virtual pads can be attached before the layer starts and
/// outlive its objects, and mappings added by a test stay until its end.
/// Only SDL's virtual pads are wanted: the HID driver is kept from probing.
class SdlJoysticks {
public:
    SdlJoysticks();
    ~SdlJoysticks();
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

/// One virtual pad, attached on construction and unplugged on destruction.
/// By default a plain pad (SDL_JOYSTICK_TYPE_UNKNOWN), which SDL never maps
/// as a game controller, so it keeps its joystick numbers; a pad of type
/// SDL_JOYSTICK_TYPE_GAMECONTROLLER gets SDL's automatic mapping (A, B, X, Y,
/// Back, Guide, Start, left and right stick, left and right shoulder, d-pad,
/// in the order of its button mask).
class VirtualPad {
public:
    VirtualPad(int axes, int buttons, int hats, SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN);
    /// Attached from a full description (button mask, name, vendor, product).
    explicit VirtualPad(const SDL_VirtualJoystickDesc& desc);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return joystick_ != nullptr; }
    SDL_JoystickID InstanceId() const { return instance_id_; }
    SDL_JoystickGUID Guid() const { return SDL_JoystickGetGUID(joystick_); }
    /// Adds a mapping for this pad's GUID: `mapping` is the part after the
    /// name ("a:b0,b:b1,..."). True when SDL took it.
    bool AddMapping(const char* mapping) const;
    void Button(int button, bool down);
    void Axis(int axis, Sint16 value);
    void Hat(int hat, Uint8 value);
    /// Detaches the pad as if its cable were pulled.
    void Unplug();

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_id_ = -1;
};

/// A description of a virtual game controller with the given SDL buttons
/// (SDL_CONTROLLER_BUTTON_ bits; the pad's buttons follow the bits' order),
/// two sticks and two triggers (six axes), no hat; `name` tells its GUID
/// apart from other virtual pads'.
SDL_VirtualJoystickDesc GameControllerDesc(Uint32 button_mask, const char* name);

/// A description of a plain pad (SDL_JOYSTICK_TYPE_UNKNOWN) with a vendor and
/// product id of its own, so that a mapping added for its GUID concerns it
/// alone. (SDL 2.26 does not find a mapping added for a virtual pad without
/// ids, whose GUID holds its name.)
SDL_VirtualJoystickDesc PlainPadDesc(int axes, int buttons, int hats, const char* name,
                                     Uint16 product);

/// Creates the layer's input object through the public entry point.
InputRef CreateInput();

/// The game controllers EnumDevices offers, in order.
std::vector<DIDEVICEINSTANCEA> EnumGameControllers(IDirectInput8A& input);

/// Creates and prepares a joypad device the way the input code does: joystick
/// format, non-exclusive foreground, every axis ranged -1000..1000, acquired.
DeviceRef OpenPad(IDirectInput8A& input, const GUID& instance);

/// Polls the pad and reads its state; the GetDeviceState result is returned.
HRESULT ReadPad(IDirectInputDevice8A& pad, DIJOYSTATE& state);

/// Tests that attach virtual pads. Skipped where real pads are attached, since
/// they would be enumerated before the virtual ones. The pads are numbered as
/// Wine 9.0 and older show them (every pad through SDL) unless a test
/// chooses another runtime (RuntimeChoice), so that no test depends on the
/// Wine installed, and none starts it to ask for its version.
class SdlPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        DInputSetRuntimeChoice(RuntimeChoice::WineUpTo9_0);
        ASSERT_TRUE(sdl_.Started()) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "real joysticks are attached";
    }
    void TearDown() override { DInputSetRuntimeChoice(RuntimeChoice::Detected); }

    SdlJoysticks sdl_;
};

/// A test of one attached pad, opened the way the input code opens it.
class OnePadTest : public SdlPadTest {
protected:
    /// Creates the input object and opens the only pad it offers (fails
    /// the test unless exactly one is offered).
    void Open();
    DIDEVCAPS Caps();
    DIJOYSTATE Read();
    /// The game's buttons down in the state read now.
    std::vector<int> Held();

    InputRef input_;
    DeviceRef device_;
};
