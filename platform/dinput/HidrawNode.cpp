// Looking for a pad's hidraw node and whether the player may open it.
#include "platform/dinput/HidrawNode.h"

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <string_view>

namespace {

bool Usable(const std::string& node) { return ::access(node.c_str(), R_OK | W_OK) == 0; }

bool Exists(const std::string& node) { return ::access(node.c_str(), F_OK) == 0; }

}  // namespace

bool HidrawNodeUsable(const std::string& sdl_path, const std::string& sys, const std::string& dev) {
    const std::string_view path = sdl_path;
    constexpr std::string_view kHidraw = "/dev/hidraw", kEvent = "/dev/input/event";
    if (path.substr(0, kHidraw.size()) == kHidraw) {
        const std::string node = dev + std::string(path.substr(4));
        return !Exists(node) || Usable(node);
    }
    if (path.substr(0, kEvent.size()) != kEvent) return true;
    const std::string event(path.substr(std::string_view("/dev/input/").size()));
    if (event.find('/') != std::string::npos) return true;
    const std::string folder = sys + "/class/input/" + event + "/device/device/hidraw";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return true;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, 6) != "hidraw") continue;
        const std::string node = dev + '/' + std::string(name);
        if (Exists(node)) return Usable(node);
    }
    return true;
}
