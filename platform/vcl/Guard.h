// Runs a handler so that an exception escaping it is shown in the standard
// error box instead of unwinding through Qt's event delivery.
#pragma once

#include <functional>
#include <utility>

namespace vcl_detail {
void ShowCurrentException();
}

/// Calls `handler(args...)` when it is set; an exception it throws is shown by
/// TApplication::HandleException and the caller carries on. Returns false when the
/// handler threw, true otherwise (also when no handler is set).
template <class Handler, class... Args>
bool Guarded(const Handler& handler, Args&&... args) {
    if (!handler) return true;
    // A copy, so that a handler may replace itself while it runs.
    const Handler call = handler;
    try {
        call(std::forward<Args>(args)...);
    } catch (...) {
        vcl_detail::ShowCurrentException();
        return false;
    }
    return true;
}
