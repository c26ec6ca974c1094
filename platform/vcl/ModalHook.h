// Modal showing of forms, answerable by tests without a modal loop.
#pragma once

#include <functional>

class TForm;

/// Called instead of the real modal showing; its result is what ShowModal returns.
using ShowModalHook = std::function<int(TForm& form)>;

/// Installs `hook` (empty: real modal showing again); returns the previous hook.
ShowModalHook SetShowModalHook(ShowModalHook hook);
