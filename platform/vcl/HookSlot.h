// Where the layer keeps a test hook: one slot for each hook type (message box,
// modal showing, folder chooser), empty until a test installs a hook.
#pragma once

#include <utility>

namespace vcl_detail {

/// The slot of hooks of type `Hook`; lives for the whole run.
template <class Hook>
Hook& HookSlot() {
    static Hook hook;
    return hook;
}

/// Puts `hook` into its slot; returns the hook that was there.
template <class Hook>
Hook ExchangeHook(Hook hook) {
    return std::exchange(HookSlot<Hook>(), std::move(hook));
}

}  // namespace vcl_detail
