// Hidraw nodes without pads, for Wine's hidraw backend (winebus's udev bus):
// preloaded (LD_PRELOAD) into Wine's processes, this library stands in for
// the udev calls that bus makes and for the open(), ioctl() and close() of
// the nodes it lists, so that a DualShock 4 or a DualSense reaches Wine's
// DirectInput as its own HID report, numbered by Wine's own code.
//
// udev: winebus lists the "hidraw" subsystem and follows a monitor on it; it
// reads the parent "hid" device's uevent (HID_ID, HID_NAME, HID_UNIQ,
// HID_PHYS), the USB interface's and device's (PRODUCT) and the USB
// device's manufacturer and product. Only the pads of this library are
// listed: the machine's own devices never reach the test. Objects that are
// not this library's (the real libudev, which SDL loads by itself, calls
// some of these functions through its own symbols) go to the real ones.
//
// The node: open() gives one end of a socket pair whose other end this
// library writes input reports into (one report a packet, as a hidraw node
// reads); ioctl() answers HIDIOCGRAWINFO, HIDIOCGRDESCSIZE, HIDIOCGRDESC,
// HIDIOCGRAWNAME/PHYS/UNIQ and the feature reports (zeros, as a pad that
// keeps nothing there); what Wine writes (output reports) is read and
// dropped.
//
// Once winebus asks for udev, a thread follows the pad host's control file
// (SORVANE_PAD_CONTROL, PadHost.cpp) with the same commands:
//   attach NAME key=value ...   a pad as PadFile.h describes it; its vendor
//                               and product make it a DualShock 4 or a
//                               DualSense, its mapping says which of the
//                               pad's controls each SDL button is
//   press P B | release P B     that control of pad P, sent as a report
//   unplug P                    the node goes away (a udev "remove"); done
//                               once Wine has closed it
// Pads count from 0 in the order of the attach lines, as in the pad host. A
// report is in the node when the command is done, so the commands' reports
// reach Wine in their order.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/ControlFileLines.h"
#include "tests/wine/HidrawPads.h"
#include "tests/wine/UdevApi.h"
#include "tests/wine/WaitFor.h"

#define SHIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Marks this library's udev objects: the first member of each.
constexpr std::uint64_t kTag = 0x736f7276616e6568;  // "sorvaneh"

// The USB bus type of <linux/input.h>, which would declare ioctl().
constexpr __u32 kBusUsb = 0x03;

// How often the control file is looked at (as the pad host does).
constexpr auto kFollowInterval = std::chrono::milliseconds(5);

void Complain(const std::string& what) {
    std::fprintf(stderr, "sorvane hidraw shim: %s\n", what.c_str());
}

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// What udev shows of one pad, fixed when it is attached.
struct PadIdentity {
    HidrawModel model = HidrawModel::DualShock4;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string devnode;
    std::string usb_syspath, interface_syspath, hid_syspath, hidraw_syspath;
    std::string usb_uevent, interface_uevent, hid_uevent, hidraw_uevent;
    std::string manufacturer, usb_product, uniq, phys;
};

std::shared_ptr<const PadIdentity> MakeIdentity(int number, HidrawModel model, std::uint16_t vendor,
                                                std::uint16_t product) {
    auto pad = std::make_shared<PadIdentity>();
    pad->model = model;
    pad->vendor = vendor;
    pad->product = product;
    // Minor numbers no machine hands out this early; the bus is a made-up one.
    const int minor = 200 + number;
    const int device = number + 2;
    char text[512];
    pad->devnode = "/dev/hidraw" + std::to_string(minor);
    std::snprintf(text, sizeof text, "/sys/devices/sorvane/usb9/9-%d", device);
    pad->usb_syspath = text;
    pad->interface_syspath = pad->usb_syspath + ":1.3";
    std::snprintf(text, sizeof text, "%s/0003:%04X:%04X.%04X", pad->interface_syspath.c_str(),
                  vendor, product, number + 1);
    pad->hid_syspath = text;
    pad->hidraw_syspath = pad->hid_syspath + "/hidraw/hidraw" + std::to_string(minor);
    std::snprintf(text, sizeof text, "a0:5a:5e:00:00:%02x", number & 0xff);
    pad->uniq = text;
    std::snprintf(text, sizeof text, "usb-sorvane-%d/input3", device);
    pad->phys = text;
    pad->manufacturer = model == HidrawModel::DualShock4 ? "Sony Computer Entertainment"
                                                         : "Sony Interactive Entertainment";
    pad->usb_product = "Wireless Controller";
    std::snprintf(text, sizeof text,
                  "DRIVER=playstation\nHID_ID=0003:%08X:%08X\nHID_NAME=%s\nHID_PHYS=%s\n"
                  "HID_UNIQ=%s\nMODALIAS=hid:b0003g0000v%08Xp%08X\n",
                  vendor, product, ProductName(model), pad->phys.c_str(), pad->uniq.c_str(), vendor,
                  product);
    pad->hid_uevent = text;
    std::snprintf(text, sizeof text,
                  "DEVTYPE=usb_interface\nDRIVER=usbhid\nPRODUCT=%x/%x/100\nTYPE=0/0/0\n"
                  "INTERFACE=3/0/0\n",
                  vendor, product);
    pad->interface_uevent = text;
    std::snprintf(text, sizeof text,
                  "MAJOR=189\nMINOR=%d\nDEVNAME=bus/usb/009/%03d\nDEVTYPE=usb_device\n"
                  "DRIVER=usb\nPRODUCT=%x/%x/100\nTYPE=0/0/0\nBUSNUM=009\nDEVNUM=%03d\n",
                  1024 + device, device, vendor, product, device);
    pad->usb_uevent = text;
    std::snprintf(text, sizeof text, "MAJOR=240\nMINOR=%d\nDEVNAME=hidraw%d\n", minor, minor);
    pad->hidraw_uevent = text;
    return pad;
}

// One open of a pad's node: Wine's end and ours.
struct NodeOpen {
    int wine = -1;
    int ours = -1;
};

struct Pad {
    std::shared_ptr<const PadIdentity> identity;
    std::vector<std::optional<PadControl>> controls;  // by SDL button
    HeldControls held = 0;
    bool present = true;
    std::vector<NodeOpen> opens;
};

}  // namespace

// The udev objects (opaque to their users, hence in the global namespace).
struct udev {
    std::uint64_t tag = kTag;
    std::atomic<int> refs{1};
};

struct udev_list_entry {
    std::uint64_t tag = kTag;
    std::string name;
    udev_list_entry* next = nullptr;
};

struct udev_device {
    // The levels of a pad's device path, the node first.
    enum class Level { Hidraw, Hid, Interface, Usb };

    std::uint64_t tag = kTag;
    std::atomic<int> refs{1};
    std::shared_ptr<const PadIdentity> pad;
    Level level = Level::Hidraw;
    std::string action;  // empty: none (not from a monitor)
    // Parents belong to their child, as libudev's do.
    std::mutex parents_mutex;
    std::array<std::unique_ptr<udev_device>, 4> parents;
};

struct udev_enumerate {
    std::uint64_t tag = kTag;
    std::atomic<int> refs{1};
    bool hidraw = false;
    std::vector<std::unique_ptr<udev_list_entry>> entries;
};

struct udev_monitor {
    std::uint64_t tag = kTag;
    std::atomic<int> refs{1};
    bool hidraw = false;
    int pipe[2] = {-1, -1};
    std::deque<udev_device*> events;  // guarded by g_mutex
};

namespace {

template <typename T>
bool Ours(const T* object) {
    return object != nullptr && object->tag == kTag;
}

// The control file's follower is a detached thread that runs until the
// process ends: what it touches is never destroyed, so that the destructors
// run at exit cannot pull it from under the thread (a test program crashed
// so after passing, about once in forty runs under load).
std::mutex& g_mutex = *new std::mutex;
// By pad number; null: could not attach.
std::vector<std::unique_ptr<Pad>>& g_pads = *new std::vector<std::unique_ptr<Pad>>;
std::vector<udev_monitor*>& g_monitors = *new std::vector<udev_monitor*>;

// Wine's ends of the open nodes, plus one (0: free), looked up without the
// lock: close() and ioctl() run for every file of every Wine process.
std::array<std::atomic<int>, 64> g_node_fds;

bool IsNodeFd(int fd) {
    if (fd < 0) return false;
    for (const auto& slot : g_node_fds)
        if (slot.load(std::memory_order_acquire) == fd + 1) return true;
    return false;
}

void RememberNodeFd(int fd) {
    for (auto& slot : g_node_fds) {
        int free = 0;
        if (slot.compare_exchange_strong(free, fd + 1)) return;
    }
    Complain("too many open nodes");
}

void ForgetNodeFd(int fd) {
    for (auto& slot : g_node_fds) {
        int mine = fd + 1;
        if (slot.compare_exchange_strong(mine, 0)) return;
    }
}

// The pad and open a node fd belongs to; g_mutex held.
Pad* PadOfFd(int fd) {
    for (auto& pad : g_pads)
        if (pad)
            for (const NodeOpen& open : pad->opens)
                if (open.wine == fd) return pad.get();
    return nullptr;
}

// Sends the pad's current report into each open of its node; g_mutex held.
void SendReport(Pad& pad) {
    const std::vector<std::uint8_t> report = InputReport(pad.identity->model, pad.held);
    for (const NodeOpen& open : pad.opens)
        if (send(open.ours, report.data(), report.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0)
            Complain("a report did not fit into the node: " + std::string(std::strerror(errno)));
}

// Reads and drops what Wine wrote into the nodes (output reports); g_mutex held.
void DrainOutput() {
    std::array<std::uint8_t, 1024> sink;
    for (auto& pad : g_pads)
        if (pad)
            for (const NodeOpen& open : pad->opens)
                while (recv(open.ours, sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
                }
}

udev_device* NewDevice(std::shared_ptr<const PadIdentity> pad, udev_device::Level level,
                       std::string action = {}) {
    auto* device = new udev_device;
    device->pad = std::move(pad);
    device->level = level;
    device->action = std::move(action);
    return device;
}

// Tells every monitor that follows hidraw nodes; g_mutex held.
void Announce(const std::shared_ptr<const PadIdentity>& pad, const char* action) {
    for (udev_monitor* monitor : g_monitors) {
        if (!monitor->hidraw) continue;
        monitor->events.push_back(NewDevice(pad, udev_device::Level::Hidraw, action));
        const char byte = 1;
        if (write(monitor->pipe[1], &byte, 1) != 1) Complain("a monitor's pipe is full");
    }
}

std::string WordValue(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (word.rfind(key + "=", 0) == 0) return word.substr(key.size() + 1);
    return {};
}

void Attach(const std::string& description) {
    const long vendor = std::strtol(WordValue(description, "vendor").c_str(), nullptr, 0);
    const long product = std::strtol(WordValue(description, "product").c_str(), nullptr, 0);
    const auto model =
        HidrawModelOf(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product));
    std::lock_guard lock(g_mutex);
    if (!model) {
        Complain("no PlayStation pad, not attached: " + description);
        g_pads.push_back(nullptr);  // a failed pad keeps its number
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->identity =
        MakeIdentity(static_cast<int>(g_pads.size()), *model, static_cast<std::uint16_t>(vendor),
                     static_cast<std::uint16_t>(product));
    pad->controls = ControlsOfMapping(WordValue(description, "mapping"));
    Announce(pad->identity, "add");
    g_pads.push_back(std::move(pad));
}

void Execute(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) return;
    if (command == "attach") {
        Attach(line.substr(line.find(command) + command.size()));
        return;
    }
    std::size_t number = 0;
    std::unique_lock lock(g_mutex);
    DrainOutput();
    if (!(words >> number) || number >= g_pads.size() || !g_pads[number] ||
        !g_pads[number]->present) {
        Complain("no such pad: " + line);
        return;
    }
    Pad& pad = *g_pads[number];
    std::size_t button = 0;
    if (command == "unplug") {
        // As a node whose device is gone: reads end at once, and winebus,
        // woken, closes it once its device is stopped. Wine loses a removal
        // that follows another too closely (PadHost.cpp), so the command is
        // done when Wine has let go of every open of the node.
        pad.present = false;
        Announce(pad.identity, "remove");
        for (const NodeOpen& open : pad.opens) shutdown(open.ours, SHUT_RDWR);
        lock.unlock();
        if (!WaitFor([&pad] {
                std::lock_guard held(g_mutex);
                return pad.opens.empty();
            }))
            Complain("Wine never closed the node: " + line);
    } else if (command != "press" && command != "release") {
        Complain("not for a hidraw pad: " + line);
    } else if (!(words >> button)) {
        Complain("malformed: " + line);
    } else {
        // A button the mapping leaves out is no control: the report is sent
        // unchanged, as the pad would go on reporting.
        if (button < pad.controls.size() && pad.controls[button]) {
            const HeldControls bit = Bit(*pad.controls[button]);
            pad.held = command == "press" ? pad.held | bit : pad.held & ~bit;
        }
        SendReport(pad);
    }
}

void Follow(const std::string& control) {
    ControlFileLines lines(control);
    for (;;) {
        lines.Take([](const std::string& line) { Execute(line); });
        {
            std::lock_guard lock(g_mutex);
            DrainOutput();
        }
        std::this_thread::sleep_for(kFollowInterval);
    }
}

std::once_flag g_started;

void StartFollowing() {
    const char* control = std::getenv("SORVANE_PAD_CONTROL");
    if (control == nullptr || *control == '\0') return;
    std::call_once(g_started, [path = std::string(control)] {
        std::thread([path] { Follow(path); }).detach();
    });
}

// Answers an ioctl on a node; g_mutex held.
int NodeIoctl(const Pad& pad, unsigned long request, void* argument) {
    const PadIdentity& id = *pad.identity;
    if (_IOC_TYPE(request) != 'H') {
        errno = ENOTTY;
        return -1;
    }
    const auto size = static_cast<std::size_t>(_IOC_SIZE(request));
    const auto text = [&](const std::string& value) {
        const std::size_t length = std::min(value.size() + 1, size);
        std::memcpy(argument, value.c_str(), length);
        return static_cast<int>(length);
    };
    switch (_IOC_NR(request)) {
        case _IOC_NR(HIDIOCGRDESCSIZE):
            *static_cast<int*>(argument) = static_cast<int>(ReportDescriptor(id.model).size());
            return 0;
        case _IOC_NR(HIDIOCGRDESC): {
            auto* descriptor = static_cast<hidraw_report_descriptor*>(argument);
            const auto bytes = ReportDescriptor(id.model);
            if (descriptor->size > HID_MAX_DESCRIPTOR_SIZE) {
                errno = EINVAL;
                return -1;
            }
            const std::size_t length = std::min<std::size_t>(descriptor->size, bytes.size());
            std::memcpy(descriptor->value, bytes.data(), length);
            return 0;
        }
        case _IOC_NR(HIDIOCGRAWINFO): {
            auto* info = static_cast<hidraw_devinfo*>(argument);
            info->bustype = kBusUsb;
            info->vendor = static_cast<__s16>(id.vendor);
            info->product = static_cast<__s16>(id.product);
            return 0;
        }
        case 0x04:  // HIDIOCGRAWNAME(len)
            return text(ProductName(id.model));
        case 0x05:  // HIDIOCGRAWPHYS(len)
            return text(id.phys);
        case 0x08:  // HIDIOCGRAWUNIQ(len)
            return text(id.uniq);
        case 0x06:  // HIDIOCSFEATURE(len): taken whole
            return static_cast<int>(size);
        case 0x07:  // HIDIOCGFEATURE(len): the report ID, then zeros
            if (size > 1) std::memset(static_cast<std::uint8_t*>(argument) + 1, 0, size - 1);
            return static_cast<int>(size);
        default:
            errno = EINVAL;
            return -1;
    }
}

bool OpenNode(const char* path, int flags, int& fd) {
    if (path == nullptr || std::strncmp(path, "/dev/hidraw", 11) != 0) return false;
    std::lock_guard lock(g_mutex);
    for (auto& pad : g_pads) {
        if (!pad || !pad->present || pad->identity->devnode != path) continue;
        int ends[2];
        const int type = SOCK_SEQPACKET | ((flags & O_CLOEXEC) != 0 ? SOCK_CLOEXEC : 0);
        if (socketpair(AF_UNIX, type, 0, ends) != 0) {
            fd = -1;
            return true;
        }
        if ((flags & O_NONBLOCK) != 0) fcntl(ends[0], F_SETFL, O_NONBLOCK);
        fcntl(ends[1], F_SETFD, FD_CLOEXEC);
        pad->opens.push_back({ends[0], ends[1]});
        RememberNodeFd(ends[0]);
        // A pad reports all the time: its state is there at once.
        SendReport(*pad);
        fd = ends[0];
        return true;
    }
    return false;
}

int OpenFile(const char* path, int flags, mode_t mode, const char* real_name) {
    int fd = -1;
    if (OpenNode(path, flags, fd)) return fd;
    using OpenFunction = int (*)(const char*, int, ...);
    static const auto real_open = Real<OpenFunction>("open");
    static const auto real_open64 = Real<OpenFunction>("open64");
    const OpenFunction real = std::strcmp(real_name, "open64") == 0 ? real_open64 : real_open;
    return real(path, flags, mode);
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t)
                                                                      : 0;
}

}  // namespace

// --- files -----------------------------------------------------------------------

SHIM_EXPORT int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenFile(path, flags, mode, "open");
}

SHIM_EXPORT int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenFile(path, flags, mode, "open64");
}

SHIM_EXPORT int __open_2(const char* path, int flags) { return OpenFile(path, flags, 0, "open"); }

SHIM_EXPORT int __open64_2(const char* path, int flags) {
    return OpenFile(path, flags, 0, "open64");
}

SHIM_EXPORT int ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (IsNodeFd(fd)) {
        std::lock_guard lock(g_mutex);
        if (const Pad* pad = PadOfFd(fd)) return NodeIoctl(*pad, request, argument);
    }
    using IoctlFunction = int (*)(int, unsigned long, ...);
    static const auto real = Real<IoctlFunction>("ioctl");
    return real(fd, request, argument);
}

SHIM_EXPORT int close(int fd) {
    if (IsNodeFd(fd)) {
        std::lock_guard lock(g_mutex);
        for (auto& pad : g_pads) {
            if (!pad) continue;
            for (auto open = pad->opens.begin(); open != pad->opens.end(); ++open) {
                if (open->wine != fd) continue;
                using CloseFunction = int (*)(int);
                static const auto real_close = Real<CloseFunction>("close");
                real_close(open->ours);
                pad->opens.erase(open);
                break;
            }
        }
        ForgetNodeFd(fd);
    }
    using CloseFunction = int (*)(int);
    static const auto real = Real<CloseFunction>("close");
    return real(fd);
}

// --- udev ------------------------------------------------------------------------

SHIM_EXPORT udev* udev_new() {
    StartFollowing();
    return new udev;
}

SHIM_EXPORT udev* udev_ref(udev* context) {
    if (!Ours(context)) return Real<udev* (*)(udev*)>("udev_ref")(context);
    context->refs.fetch_add(1);
    return context;
}

SHIM_EXPORT udev* udev_unref(udev* context) {
    if (context == nullptr) return nullptr;
    if (!Ours(context)) return Real<udev* (*)(udev*)>("udev_unref")(context);
    if (context->refs.fetch_sub(1) == 1) delete context;
    return nullptr;
}

SHIM_EXPORT udev_list_entry* udev_list_entry_get_next(udev_list_entry* entry) {
    if (entry != nullptr && !Ours(entry))
        return Real<udev_list_entry* (*)(udev_list_entry*)>("udev_list_entry_get_next")(entry);
    return entry != nullptr ? entry->next : nullptr;
}

SHIM_EXPORT const char* udev_list_entry_get_name(udev_list_entry* entry) {
    if (entry != nullptr && !Ours(entry))
        return Real<const char* (*)(udev_list_entry*)>("udev_list_entry_get_name")(entry);
    return entry != nullptr ? entry->name.c_str() : nullptr;
}

SHIM_EXPORT udev_enumerate* udev_enumerate_new(udev* context) {
    if (!Ours(context)) return Real<udev_enumerate* (*)(udev*)>("udev_enumerate_new")(context);
    return new udev_enumerate;
}

SHIM_EXPORT udev_enumerate* udev_enumerate_unref(udev_enumerate* enumerate) {
    if (enumerate == nullptr) return nullptr;
    if (!Ours(enumerate))
        return Real<udev_enumerate* (*)(udev_enumerate*)>("udev_enumerate_unref")(enumerate);
    if (enumerate->refs.fetch_sub(1) == 1) delete enumerate;
    return nullptr;
}

SHIM_EXPORT int udev_enumerate_add_match_subsystem(udev_enumerate* enumerate,
                                                   const char* subsystem) {
    if (!Ours(enumerate))
        return Real<int (*)(udev_enumerate*, const char*)>("udev_enumerate_add_match_subsystem")(
            enumerate, subsystem);
    if (subsystem != nullptr && std::strcmp(subsystem, "hidraw") == 0) enumerate->hidraw = true;
    return 0;
}

SHIM_EXPORT int udev_enumerate_scan_devices(udev_enumerate* enumerate) {
    if (!Ours(enumerate))
        return Real<int (*)(udev_enumerate*)>("udev_enumerate_scan_devices")(enumerate);
    enumerate->entries.clear();
    if (!enumerate->hidraw) return 0;
    std::lock_guard lock(g_mutex);
    for (const auto& pad : g_pads) {
        if (!pad || !pad->present) continue;
        auto entry = std::make_unique<udev_list_entry>();
        entry->name = pad->identity->hidraw_syspath;
        if (!enumerate->entries.empty()) enumerate->entries.back()->next = entry.get();
        enumerate->entries.push_back(std::move(entry));
    }
    return 0;
}

SHIM_EXPORT udev_list_entry* udev_enumerate_get_list_entry(udev_enumerate* enumerate) {
    if (!Ours(enumerate))
        return Real<udev_list_entry* (*)(udev_enumerate*)>("udev_enumerate_get_list_entry")(
            enumerate);
    return enumerate->entries.empty() ? nullptr : enumerate->entries.front().get();
}

SHIM_EXPORT udev_device* udev_device_new_from_syspath(udev* context, const char* syspath) {
    if (!Ours(context))
        return Real<udev_device* (*)(udev*, const char*)>("udev_device_new_from_syspath")(context,
                                                                                          syspath);
    if (syspath == nullptr) return nullptr;
    std::lock_guard lock(g_mutex);
    for (const auto& pad : g_pads)
        if (pad && pad->identity->hidraw_syspath == syspath)
            return NewDevice(pad->identity, udev_device::Level::Hidraw);
    errno = ENODEV;
    return nullptr;
}

SHIM_EXPORT udev_device* udev_device_ref(udev_device* device) {
    if (!Ours(device)) return Real<udev_device* (*)(udev_device*)>("udev_device_ref")(device);
    device->refs.fetch_add(1);
    return device;
}

SHIM_EXPORT udev_device* udev_device_unref(udev_device* device) {
    if (device == nullptr) return nullptr;
    if (!Ours(device)) return Real<udev_device* (*)(udev_device*)>("udev_device_unref")(device);
    if (device->refs.fetch_sub(1) == 1) delete device;
    return nullptr;
}

SHIM_EXPORT const char* udev_device_get_syspath(udev_device* device) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*)>("udev_device_get_syspath")(device);
    const PadIdentity& pad = *device->pad;
    switch (device->level) {
        case udev_device::Level::Hidraw:
            return pad.hidraw_syspath.c_str();
        case udev_device::Level::Hid:
            return pad.hid_syspath.c_str();
        case udev_device::Level::Interface:
            return pad.interface_syspath.c_str();
        case udev_device::Level::Usb:
            return pad.usb_syspath.c_str();
    }
    return nullptr;
}

SHIM_EXPORT const char* udev_device_get_devnode(udev_device* device) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*)>("udev_device_get_devnode")(device);
    return device->level == udev_device::Level::Hidraw ? device->pad->devnode.c_str() : nullptr;
}

SHIM_EXPORT const char* udev_device_get_subsystem(udev_device* device) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*)>("udev_device_get_subsystem")(device);
    switch (device->level) {
        case udev_device::Level::Hidraw:
            return "hidraw";
        case udev_device::Level::Hid:
            return "hid";
        case udev_device::Level::Interface:
        case udev_device::Level::Usb:
            return "usb";
    }
    return nullptr;
}

SHIM_EXPORT const char* udev_device_get_devtype(udev_device* device) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*)>("udev_device_get_devtype")(device);
    switch (device->level) {
        case udev_device::Level::Interface:
            return "usb_interface";
        case udev_device::Level::Usb:
            return "usb_device";
        default:
            return nullptr;
    }
}

SHIM_EXPORT const char* udev_device_get_action(udev_device* device) {
    if (!Ours(device)) return Real<const char* (*)(udev_device*)>("udev_device_get_action")(device);
    return device->action.empty() ? nullptr : device->action.c_str();
}

SHIM_EXPORT udev_device* udev_device_get_parent_with_subsystem_devtype(udev_device* device,
                                                                       const char* subsystem,
                                                                       const char* devtype) {
    if (!Ours(device))
        return Real<udev_device* (*)(udev_device*, const char*, const char*)>(
            "udev_device_get_parent_with_subsystem_devtype")(device, subsystem, devtype);
    if (subsystem == nullptr) return nullptr;
    std::lock_guard lock(device->parents_mutex);
    for (int level = static_cast<int>(device->level) + 1; level <= 3; ++level) {
        const auto which = static_cast<udev_device::Level>(level);
        const char* its_subsystem = which == udev_device::Level::Hid ? "hid" : "usb";
        const char* its_devtype = which == udev_device::Level::Interface ? "usb_interface"
                                  : which == udev_device::Level::Usb     ? "usb_device"
                                                                         : nullptr;
        if (std::strcmp(subsystem, its_subsystem) != 0) continue;
        if (devtype != nullptr &&
            (its_devtype == nullptr || std::strcmp(devtype, its_devtype) != 0))
            continue;
        auto& parent = device->parents[static_cast<std::size_t>(level)];
        if (!parent) parent.reset(NewDevice(device->pad, which));
        return parent.get();
    }
    return nullptr;
}

SHIM_EXPORT const char* udev_device_get_sysattr_value(udev_device* device, const char* name) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*, const char*)>("udev_device_get_sysattr_value")(
            device, name);
    if (name == nullptr) return nullptr;
    const PadIdentity& pad = *device->pad;
    const std::string attribute = name;
    switch (device->level) {
        case udev_device::Level::Hidraw:
            return attribute == "uevent" ? pad.hidraw_uevent.c_str() : nullptr;
        case udev_device::Level::Hid:
            return attribute == "uevent" ? pad.hid_uevent.c_str() : nullptr;
        case udev_device::Level::Interface:
            return attribute == "uevent" ? pad.interface_uevent.c_str() : nullptr;
        case udev_device::Level::Usb:
            if (attribute == "uevent") return pad.usb_uevent.c_str();
            if (attribute == "manufacturer") return pad.manufacturer.c_str();
            if (attribute == "product") return pad.usb_product.c_str();
            return nullptr;
    }
    return nullptr;
}

SHIM_EXPORT const char* udev_device_get_property_value(udev_device* device, const char* key) {
    if (!Ours(device))
        return Real<const char* (*)(udev_device*, const char*)>("udev_device_get_property_value")(
            device, key);
    // The properties are the uevent's lines; no ID_INPUT_* (no input device).
    if (key == nullptr) return nullptr;
    const char* uevent = udev_device_get_sysattr_value(device, "uevent");
    thread_local std::string value;
    const std::string prefix = std::string(key) + "=";
    std::istringstream lines(uevent != nullptr ? uevent : "");
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return (value = line.substr(prefix.size())).c_str();
    return nullptr;
}

SHIM_EXPORT udev_monitor* udev_monitor_new_from_netlink(udev* context, const char* name) {
    if (!Ours(context))
        return Real<udev_monitor* (*)(udev*, const char*)>("udev_monitor_new_from_netlink")(context,
                                                                                            name);
    auto* monitor = new udev_monitor;
    if (pipe2(monitor->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        delete monitor;
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    g_monitors.push_back(monitor);
    return monitor;
}

SHIM_EXPORT int udev_monitor_filter_add_match_subsystem_devtype(udev_monitor* monitor,
                                                                const char* subsystem,
                                                                const char* devtype) {
    if (!Ours(monitor))
        return Real<int (*)(udev_monitor*, const char*, const char*)>(
            "udev_monitor_filter_add_match_subsystem_devtype")(monitor, subsystem, devtype);
    std::lock_guard lock(g_mutex);
    if (subsystem != nullptr && std::strcmp(subsystem, "hidraw") == 0) monitor->hidraw = true;
    return 0;
}

SHIM_EXPORT int udev_monitor_enable_receiving(udev_monitor* monitor) {
    if (!Ours(monitor))
        return Real<int (*)(udev_monitor*)>("udev_monitor_enable_receiving")(monitor);
    return 0;
}

SHIM_EXPORT int udev_monitor_get_fd(udev_monitor* monitor) {
    if (!Ours(monitor)) return Real<int (*)(udev_monitor*)>("udev_monitor_get_fd")(monitor);
    return monitor->pipe[0];
}

SHIM_EXPORT udev_device* udev_monitor_receive_device(udev_monitor* monitor) {
    if (!Ours(monitor))
        return Real<udev_device* (*)(udev_monitor*)>("udev_monitor_receive_device")(monitor);
    std::lock_guard lock(g_mutex);
    char byte = 0;
    if (read(monitor->pipe[0], &byte, 1) != 1 || monitor->events.empty()) {
        errno = EAGAIN;
        return nullptr;
    }
    udev_device* device = monitor->events.front();
    monitor->events.pop_front();
    return device;
}

SHIM_EXPORT udev_monitor* udev_monitor_unref(udev_monitor* monitor) {
    if (monitor == nullptr) return nullptr;
    if (!Ours(monitor))
        return Real<udev_monitor* (*)(udev_monitor*)>("udev_monitor_unref")(monitor);
    if (monitor->refs.fetch_sub(1) != 1) return nullptr;
    std::lock_guard lock(g_mutex);
    std::erase(g_monitors, monitor);
    for (udev_device* device : monitor->events) udev_device_unref(device);
    close(monitor->pipe[0]);
    close(monitor->pipe[1]);
    delete monitor;
    return nullptr;
}
