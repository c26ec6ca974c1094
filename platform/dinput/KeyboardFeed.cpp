// The keys held in the application's active window, as the window layer feeds
// them. One process-wide table: there is one keyboard.
#include "platform/dinput/KeyboardFeed.h"

namespace {
std::array<std::uint8_t, 256> g_held{};
}  // namespace

void DInputFeedKey(std::uint8_t dik, bool down) {
    if (dik == 0) return;
    g_held[dik] = down ? 0x80 : 0x00;
}

void DInputReleaseAllKeys() { g_held.fill(0); }

const std::array<std::uint8_t, 256>& DInputHeldKeys() { return g_held; }
