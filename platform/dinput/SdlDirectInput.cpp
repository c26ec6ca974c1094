// The input system object of the SDL backend.
#include "platform/dinput/SdlDirectInput.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dinput/KeyboardDevice.h"
#include "platform/dinput/SdlInstanceGuid.h"
#include "platform/dinput/SdlJoystickDevice.h"
#include "platform/dinput/SdlJoystickSubsystem.h"
#include "platform/dinput/SdlLibrary.h"
#include "platform/dinput/WinePadOrder.h"
#include "platform/dinput/WinePrefix.h"
#include "platform/dinput/WineVersion.h"

namespace {

// Enumeration works on a snapshot of the instance ids so that devices created
// (or pads unplugged) by a callback do not shift what is offered next.
constexpr int kMaxOffered = 64;

// The runtime found by a start begun ahead, on its thread; taken by the next
// Create once SdlJoystickSubsystem::Start has waited for that thread.
std::optional<GameRuntime> g_ahead_runtime;

// `wine --version`, asked once per process: begun with the first look-up
// (ahead or not), answered when a pad needs it or when it is there.
WineVersionProbe& Probe() {
    static WineVersionProbe probe;
    return probe;
}
bool g_version_asked = false;
std::optional<WineVersion> g_wine_version;

RuntimeChoice g_choice = RuntimeChoice::Detected;
std::optional<PadRuntimeReport> g_report;

// Steam's own gamepad, which stands in for a pad Steam Input takes.
constexpr std::uint16_t kSteamVirtualVendor = 0x28de;
constexpr std::uint16_t kSteamVirtualProduct = 0x11ff;

// HID usage of a game pad: generic desktop page, game pad usage.
constexpr WORD kUsagePageGeneric = 0x01;
constexpr WORD kUsageGamePad = 0x05;

void CopyName(char (&target)[MAX_PATH], const char* text) {
    std::snprintf(target, sizeof target, "%s", text != nullptr ? text : "");
}

// The runtime of the current folder, and the question for Wine's version
// begun when it may be needed. On the thread that looks the runtime up.
GameRuntime LookUpRuntime() {
    GameRuntime runtime =
        FindGameRuntime(CurrentFolderPaths(), std::getenv("WINEPREFIX"), std::getenv("HOME"));
    // A runtime the player chose needs no version.
    if (runtime.kind == RuntimeKind::Wine && g_choice == RuntimeChoice::Detected &&
        !g_version_asked) {
        g_version_asked = true;
        Probe().Start();
    }
    return runtime;
}

// Takes Wine's answer if it has come, waiting at most `wait_ms`.
void TakeWineVersion(int wait_ms) {
    if (!Probe().Pending()) return;
    const std::optional<WineVersion> version = Probe().Take(wait_ms);
    if (version || !Probe().Pending()) g_wine_version = version;
}

}  // namespace

HRESULT SdlDirectInput::Create(IDirectInput8A** object) {
    if (object == nullptr) return DIERR_INVALIDPARAM;
    *object = nullptr;
    const bool started = SdlJoystickSubsystem::Start();
    std::optional<GameRuntime> ahead = std::exchange(g_ahead_runtime, std::nullopt);
    if (!started) return DIERR_NOTINITIALIZED;
    GameRuntime runtime = ahead ? std::move(*ahead) : LookUpRuntime();
    if (runtime.kind == RuntimeKind::Wine) {
        TakeWineVersion(0);
        runtime.version = g_wine_version;
    }
    runtime = ApplyRuntimeChoice(std::move(runtime), g_choice);
    auto* created = new (std::nothrow) SdlDirectInput(runtime);
    if (created == nullptr) {
        SdlJoystickSubsystem::Stop();
        return DIERR_OUTOFMEMORY;
    }
    g_report = PadRuntimeReport{std::move(runtime), g_choice, {}, {}};
    *object = created;
    return DI_OK;
}

void SdlDirectInput::StartAhead() {
    SdlJoystickSubsystem::StartAhead([] { g_ahead_runtime = LookUpRuntime(); });
}

void SdlDirectInput::SetRuntimeChoice(RuntimeChoice choice) { g_choice = choice; }

bool SdlDirectInput::LastReport(PadRuntimeReport& report) {
    if (!g_report) return false;
    report = *g_report;
    return true;
}

PadPresentation SdlDirectInput::Present(const PadFacts& pad) {
    if (runtime_.kind == RuntimeKind::Wine && !runtime_.version &&
        g_choice == RuntimeChoice::Detected && Probe().Pending() && VersionMatters(runtime_, pad)) {
        TakeWineVersion(kWineVersionWaitMs);
        runtime_.version = g_wine_version;
        if (g_report) g_report->runtime.version = g_wine_version;
    }
    return PresentPad(runtime_, pad);
}

BOOL SdlDirectInput::OfferJoysticks(LPDIENUMDEVICESCALLBACKA callback, void* context) {
    SdlJoystickSubsystem::Refresh();  // notice pads plugged in or out

    // Wine's DirectInput offers the pads in its registry's order of their
    // HID interfaces (WinePadOrder.h).
    struct Offer {
        SDL_JoystickID id;
        std::string key;
    };
    std::array<Offer, kMaxOffered> offers{};
    std::size_t offered = 0;
    std::vector<HiddenPad> hidden;
    std::vector<std::string> unknown_layout;
    const int count = std::min(Sdl().NumJoysticks(), kMaxOffered);
    for (int index = 0; index < count; ++index) {
        const char* name = Sdl().JoystickNameForIndex(index);
        WinePadOrderFacts order;
        order.vendor = Sdl().JoystickGetDeviceVendor(index);
        order.product = Sdl().JoystickGetDeviceProduct(index);
        order.version = Sdl().JoystickGetDeviceProductVersion(index);
        const SDL_JoystickGUID guid = Sdl().JoystickGetDeviceGUID(index);
        std::copy(std::begin(guid.data), std::end(guid.data), std::begin(order.guid));
        order.sdl_index = index;
        if (const std::optional<PadFacts> facts = SdlJoystickDevice::FactsOfIndex(index)) {
            const PadPresentation shown = Present(*facts);
            if (shown.shape == WinePadShape::Hidden) {
                hidden.push_back({name != nullptr ? name : "", shown.hidden});
                continue;
            }
            if (shown.unknown_hid_layout) unknown_layout.emplace_back(name != nullptr ? name : "");
            order.gamepad = shown.shape == WinePadShape::GameController ||
                            shown.shape == WinePadShape::JoystickGamepad;
            if (shown.steam_virtual) {
                order.vendor = kSteamVirtualVendor;
                order.product = kSteamVirtualProduct;
            }
        }
        offers[offered++] = {Sdl().JoystickGetDeviceInstanceID(index), WinePadOrderKey(order)};
    }
    std::stable_sort(offers.begin(), offers.begin() + static_cast<std::ptrdiff_t>(offered),
                     [](const Offer& a, const Offer& b) { return a.key < b.key; });
    if (g_report) {
        g_report->hidden = std::move(hidden);
        g_report->unknown_layout = std::move(unknown_layout);
    }

    for (std::size_t n = 0; n < offered; ++n) {
        const SDL_JoystickID id = offers[n].id;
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
    *device = SdlJoystickDevice::Open(*this, *this, *id, &result);
    return result;
}

HRESULT SdlDirectInput::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                    void* context, DWORD) {
    if (callback == nullptr || device_class != DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
    OfferJoysticks(callback, context);
    return DI_OK;
}
