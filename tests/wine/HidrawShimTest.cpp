// The hidraw shim used as Wine's udev bus uses it (bus_udev.c): a monitor on
// "hidraw", the node's udev device and its parents' uevents, open(), the
// hidraw ioctls and read() of the node, with the pads attached, pressed and
// pulled out through the control file. The test program is linked against
// the shim, so its open(), ioctl() and close() are the shim's, as in Wine's
// processes with the shim preloaded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/wine/HidrawPads.h"
#include "tests/wine/UdevApi.h"
#include "tests/wine/WaitFor.h"

namespace {

constexpr const char* kDualShock4Mapping = "a:b0,lefttrigger:b1,dpup:b2,";

class HidrawShimTest : public testing::Test {
protected:
    // One control file, monitor and pad numbering for the whole program (for
    // every suite of this fixture): the shim follows the file from the first
    // udev_new on.
    static void SetUpTestSuite() {
        if (monitor_ != nullptr) return;
        char folder[] = "/tmp/sorvane-hidraw-shim-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        control_ = std::string(folder) + "/pads.control";
        std::ofstream(control_).flush();
        setenv("SORVANE_PAD_CONTROL", control_.c_str(), 1);
        context_ = udev_new();
        monitor_ = udev_monitor_new_from_netlink(context_, "udev");
        ASSERT_NE(monitor_, nullptr);
        ASSERT_EQ(udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr), 0);
        ASSERT_EQ(udev_monitor_enable_receiving(monitor_), 0);
    }

    static void Send(const std::string& line) {
        std::ofstream(control_, std::ios::app) << line << "\n";
    }

    // Appends an attach line; the pad's number.
    static int Attach(const std::string& description) {
        Send("attach " + description);
        return attached_++;
    }

    // The monitor's next device (the caller's to unref), waited for.
    static udev_device* NextEvent() {
        pollfd monitor{udev_monitor_get_fd(monitor_), POLLIN, 0};
        if (!WaitFor([&] { return poll(&monitor, 1, 0) == 1; })) return nullptr;
        return udev_monitor_receive_device(monitor_);
    }

    // The node's next report, waited for; empty at the end of the node.
    static std::vector<std::uint8_t> NextReport(int fd) {
        pollfd node{fd, POLLIN, 0};
        WaitFor([&] { return poll(&node, 1, 0) == 1; });
        std::vector<std::uint8_t> report(1024);
        const ssize_t size = read(fd, report.data(), report.size());
        report.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        return report;
    }

    static std::string Uevent(udev_device* device, const char* subsystem, const char* devtype) {
        udev_device* parent =
            udev_device_get_parent_with_subsystem_devtype(device, subsystem, devtype);
        const char* uevent =
            parent != nullptr ? udev_device_get_sysattr_value(parent, "uevent") : nullptr;
        return uevent != nullptr ? uevent : "";
    }

    static inline std::string control_;
    static inline udev* context_ = nullptr;
    static inline udev_monitor* monitor_ = nullptr;
    static inline int attached_ = 0;
};

struct PadCase {
    const char* name;
    std::uint16_t product;
    HidrawModel model;
    const char* hid_name;
};

class HidrawShimPadTest : public HidrawShimTest, public testing::WithParamInterface<PadCase> {};

// Attach, the node's udev device as winebus reads it, its ioctls, reports on
// presses, and the unplug: one pad's life.
TEST_P(HidrawShimPadTest, ShowsThePadAsWinesUdevBusReadsIt) {
    const PadCase& pad = GetParam();
    char ids[64];
    std::snprintf(ids, sizeof ids, "vendor=0x054c product=0x%04x", pad.product);
    const int number = Attach(std::string(pad.name) + " " + ids + " mapping=" + kDualShock4Mapping);

    udev_device* added = NextEvent();
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(udev_device_get_action(added), "add");
    EXPECT_STREQ(udev_device_get_subsystem(added), "hidraw");
    const std::string devnode = udev_device_get_devnode(added);
    EXPECT_EQ(devnode, "/dev/hidraw" + std::to_string(200 + number));

    // The parent "hid" device's uevent, read as winebus reads it.
    const std::string hid = Uevent(added, "hid", nullptr);
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    const auto at = hid.find("HID_ID=");
    ASSERT_NE(at, std::string::npos) << hid;
    ASSERT_EQ(std::sscanf(hid.c_str() + at, "HID_ID=%x:%x:%x", &bus, &vendor, &product), 3);
    EXPECT_EQ(bus, 3u);  // USB
    EXPECT_EQ(vendor, 0x054cu);
    EXPECT_EQ(product, pad.product);
    EXPECT_NE(hid.find(std::string("HID_NAME=") + pad.hid_name + "\n"), std::string::npos) << hid;
    EXPECT_NE(hid.find("HID_UNIQ="), std::string::npos);
    char usb_product[32];
    std::snprintf(usb_product, sizeof usb_product, "PRODUCT=54c/%x/100\n", pad.product);
    EXPECT_NE(Uevent(added, "usb", nullptr).find(usb_product), std::string::npos);
    EXPECT_NE(Uevent(added, "usb", "usb_device").find(usb_product), std::string::npos);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(added, "usb", "usb_device");
    ASSERT_NE(usb, nullptr);
    EXPECT_STREQ(udev_device_get_sysattr_value(usb, "product"), "Wireless Controller");
    EXPECT_EQ(udev_device_get_parent_with_subsystem_devtype(added, "input", nullptr), nullptr);

    // The enumeration lists it too, by the same syspath.
    udev_enumerate* enumerate = udev_enumerate_new(context_);
    ASSERT_EQ(udev_enumerate_add_match_subsystem(enumerate, "hidraw"), 0);
    ASSERT_EQ(udev_enumerate_scan_devices(enumerate), 0);
    bool listed = false;
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(enumerate); entry != nullptr;
         entry = udev_list_entry_get_next(entry))
        listed = listed ||
                 std::string(udev_list_entry_get_name(entry)) == udev_device_get_syspath(added);
    EXPECT_TRUE(listed);
    udev_enumerate_unref(enumerate);
    udev_device* again = udev_device_new_from_syspath(context_, udev_device_get_syspath(added));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(udev_device_get_devnode(again), devnode);
    udev_device_unref(again);
    udev_device_unref(added);

    // The node.
    const int fd = open(devnode.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    int size = 0;
    ASSERT_EQ(ioctl(fd, HIDIOCGRDESCSIZE, &size), 0);
    const auto expected = ReportDescriptor(pad.model);
    ASSERT_EQ(static_cast<std::size_t>(size), expected.size());
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    ASSERT_EQ(ioctl(fd, HIDIOCGRDESC, &descriptor), 0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), descriptor.value));
    hidraw_devinfo info{};
    ASSERT_EQ(ioctl(fd, HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(info.bustype, 3u);
    EXPECT_EQ(static_cast<std::uint16_t>(info.vendor), 0x054c);
    EXPECT_EQ(static_cast<std::uint16_t>(info.product), pad.product);
    char name[256] = {};
    EXPECT_GT(ioctl(fd, HIDIOCGRAWNAME(sizeof name - 1), name), 0);
    EXPECT_STREQ(name, pad.hid_name);

    // A report at once, then one a command, each a whole state.
    EXPECT_EQ(NextReport(fd), InputReport(pad.model, 0));
    Send("press " + std::to_string(number) + " 1");
    EXPECT_EQ(NextReport(fd), InputReport(pad.model, Bit(PadControl::L2)));
    Send("press " + std::to_string(number) + " 0");
    EXPECT_EQ(NextReport(fd), InputReport(pad.model, Bit(PadControl::L2) | Bit(PadControl::Cross)));
    Send("release " + std::to_string(number) + " 1");
    EXPECT_EQ(NextReport(fd), InputReport(pad.model, Bit(PadControl::Cross)));

    // Pulled out: a "remove" for the node, whose reads end; the command is
    // done once the node is closed.
    Send("unplug " + std::to_string(number));
    udev_device* removed = NextEvent();
    ASSERT_NE(removed, nullptr);
    EXPECT_STREQ(udev_device_get_action(removed), "remove");
    EXPECT_EQ(udev_device_get_devnode(removed), devnode);
    udev_device_unref(removed);
    EXPECT_TRUE(NextReport(fd).empty());
    EXPECT_EQ(close(fd), 0);
    errno = 0;
    EXPECT_EQ(open(devnode.c_str(), O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, HidrawShimPadTest,
    testing::Values(PadCase{"DualShock_4", 0x05c4, HidrawModel::DualShock4,
                            "Sony Computer Entertainment Wireless Controller"},
                    PadCase{"DualSense", 0x0ce6, HidrawModel::DualSense,
                            "Sony Interactive Entertainment Wireless Controller"}),
    [](const testing::TestParamInfo<PadCase>& param) { return std::string(param.param.name); });

// A pad that is no PlayStation pad gets no node but keeps its number, as in
// the pad host: the next pad's node is numbered after it.
TEST_F(HidrawShimTest, OtherPadKeepsItsNumberWithoutANode) {
    Attach("Xbox vendor=0x045e product=0x028e mapping=a:b0");
    const int number = Attach("DualShock_4 vendor=0x054c product=0x05c4 mapping=a:b0");
    udev_device* added = NextEvent();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::string(udev_device_get_devnode(added)),
              "/dev/hidraw" + std::to_string(200 + number));
    udev_device_unref(added);
    Send("unplug " + std::to_string(number));
    udev_device* removed = NextEvent();
    ASSERT_NE(removed, nullptr);
    EXPECT_STREQ(udev_device_get_action(removed), "remove");
    udev_device_unref(removed);
}

// Files that are no node pass through untouched.
TEST_F(HidrawShimTest, OtherFilesPassThrough) {
    const int fd = open("/dev/null", O_RDWR);
    ASSERT_GE(fd, 0);
    int size = 0;
    errno = 0;
    EXPECT_EQ(ioctl(fd, HIDIOCGRDESCSIZE, &size), -1);
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_EQ(close(fd), 0);
    errno = 0;
    EXPECT_EQ(open("/dev/hidraw250", O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
