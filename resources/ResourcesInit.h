// Registers the compiled-in pictures (banner, About pictures, icon). A static
// library's resource registration is dropped by the linker unless something
// refers to it, so the program calls this once before building any window.
#pragma once

namespace sorvane::resources {

/// Makes ":/images/..." available. Safe to call more than once.
void InitResources();

}  // namespace sorvane::resources
