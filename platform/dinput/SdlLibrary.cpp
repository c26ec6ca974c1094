// See SdlLibrary.h.
#include "platform/dinput/SdlLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace {

SdlLibrary g_library;
bool g_loaded = false;

// dlsym answers an object pointer; the table holds function pointers.
template <class Function>
bool Find(void* handle, const char* symbol, Function& target) {
    void* found = dlsym(handle, symbol);
    if (found == nullptr) return false;
    static_assert(sizeof target == sizeof found);
    std::memcpy(&target, &found, sizeof target);
    return true;
}

}  // namespace

bool LoadSdl(const char* library) {
    if (g_loaded) return true;
    // Lazy: the library's own calls (and its dependencies') are bound when
    // first made, not all at once here.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return false;
    SdlLibrary table;
    bool complete = true;
#define SORVANE_SDL_FIND(name) complete = complete && Find(handle, "SDL_" #name, table.name);
    SORVANE_SDL_FUNCTIONS(SORVANE_SDL_FIND)
#undef SORVANE_SDL_FIND
    if (!complete) {
        dlclose(handle);
        return false;
    }
    g_library = table;
    g_loaded = true;
    return true;
}

const SdlLibrary& Sdl() { return g_library; }
