// Test helpers: SDL virtual joysticks standing in for real pads, and small
// owners for the layer's reference-counted objects.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dinput/DInputTypes.h"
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

/// Holds the test's own reference on SDL's joystick subsystem, so virtual
/// pads can be attached before the layer starts and outlive its objects.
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
class VirtualPad {
public:
    VirtualPad(int axes, int buttons, int hats,
               SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return joystick_ != nullptr; }
    SDL_JoystickID InstanceId() const { return instance_id_; }
    void Button(int button, bool down);
    void Axis(int axis, Sint16 value);
    void Hat(int hat, Uint8 value);
    /// Detaches the pad as if its cable were pulled.
    void Unplug();

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_id_ = -1;
};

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
/// they would be enumerated before the virtual ones.
class SdlPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl_.Started()) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "real joysticks are attached";
    }

    SdlJoysticks sdl_;
};
