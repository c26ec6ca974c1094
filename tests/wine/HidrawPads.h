// A DualShock 4 and a DualSense as their hidraw nodes show them over USB: the
// report descriptor the pad hands the kernel and the input report it sends,
// so that Wine's hidraw backend can be given a pad without the pad (the
// hidraw shim, HidrawShim.cpp). The pads' controls are named by the SDL game
// controller buttons that stand for them, so that a virtual pad's mapping
// (PadFile.h) says which control each of its SDL buttons is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class HidrawModel { DualShock4, DualSense };

/// The pad a vendor and product number make, if Wine prefers its hidraw node.
std::optional<HidrawModel> HidrawModelOf(std::uint16_t vendor, std::uint16_t product);

/// A pad's controls that the input report carries as bits or a hat.
enum class PadControl {
    Square,
    Cross,
    Circle,
    Triangle,
    L1,
    R1,
    L2,
    R2,
    Share,  // Create on a DualSense
    Options,
    L3,
    R3,
    Ps,
    Touchpad,
    Mute,  // DualSense only
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int kPadControls = 19;

/// The control an SDL game controller button name ("a", "lefttrigger",
/// "touchpad", ...) stands for on a PlayStation pad; nothing for a name
/// that is no such control.
std::optional<PadControl> ControlOfSdlName(const std::string& name);

/// For each SDL button of a mapping ("a:b0,b:b1,...,lefttrigger:b6,..."),
/// the control it is (by button number; nothing where the mapping names
/// none or an axis).
std::vector<std::optional<PadControl>> ControlsOfMapping(const std::string& mapping);

/// The USB report descriptor of the model.
std::span<const std::uint8_t> ReportDescriptor(HidrawModel model);

/// The name the pad's USB device gives (the kernel's HID_NAME).
const char* ProductName(HidrawModel model);

/// The held controls, one bit per PadControl.
using HeldControls = std::uint32_t;
constexpr HeldControls Bit(PadControl control) { return 1u << static_cast<unsigned>(control); }

/// Input report 0x01 as the pad sends it over USB with `held` held, sticks
/// centred: a trigger counts as pressed all the way (its bit and its axis).
/// Controls the model lacks are left out.
std::vector<std::uint8_t> InputReport(HidrawModel model, HeldControls held);
