// Names and texts of the calls the joypad API double records.
#include "platform/dinput/fake/FakeCall.h"

namespace sorvane::fake {

std::string_view CallName(Call call) {
    // clang-format off
    switch (call) {
        case Call::Create: return "DirectInput8Create";
        case Call::JoyGetNumDevs: return "joyGetNumDevs";
        case Call::AddRef: return "AddRef";
        case Call::Release: return "Release";
        case Call::CreateDevice: return "CreateDevice";
        case Call::EnumDevices: return "EnumDevices";
        case Call::GetCapabilities: return "GetCapabilities";
        case Call::EnumObjects: return "EnumObjects";
        case Call::SetProperty: return "SetProperty";
        case Call::Acquire: return "Acquire";
        case Call::Unacquire: return "Unacquire";
        case Call::GetDeviceState: return "GetDeviceState";
        case Call::SetDataFormat: return "SetDataFormat";
        case Call::SetCooperativeLevel: return "SetCooperativeLevel";
        case Call::Poll: return "Poll";
    }
    // clang-format on
    return "?";
}

std::string CallRecord::Text() const {
    std::string text;
    if (!target.empty() && call != Call::CreateDevice) {
        text += target;
        text += '.';
    } else if (call == Call::CreateDevice) {
        text += "DirectInput.";
    }
    text += CallName(call);
    if (!detail.empty()) {
        text += '(';
        text += detail;
        text += ')';
    }
    return text;
}

}  // namespace sorvane::fake
