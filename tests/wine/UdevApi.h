// The part of libudev's interface that Wine's udev bus (winebus.sys,
// bus_udev.c) calls, as <libudev.h> declares it: what the hidraw shim
// defines and its test calls, without libudev's headers.
#pragma once

extern "C" {

struct udev;
struct udev_device;
struct udev_enumerate;
struct udev_list_entry;
struct udev_monitor;

udev* udev_new();
udev* udev_ref(udev* context);
udev* udev_unref(udev* context);

udev_list_entry* udev_list_entry_get_next(udev_list_entry* entry);
const char* udev_list_entry_get_name(udev_list_entry* entry);

udev_enumerate* udev_enumerate_new(udev* context);
udev_enumerate* udev_enumerate_unref(udev_enumerate* enumerate);
int udev_enumerate_add_match_subsystem(udev_enumerate* enumerate, const char* subsystem);
int udev_enumerate_scan_devices(udev_enumerate* enumerate);
udev_list_entry* udev_enumerate_get_list_entry(udev_enumerate* enumerate);

udev_device* udev_device_new_from_syspath(udev* context, const char* syspath);
udev_device* udev_device_ref(udev_device* device);
udev_device* udev_device_unref(udev_device* device);
const char* udev_device_get_syspath(udev_device* device);
const char* udev_device_get_devnode(udev_device* device);
const char* udev_device_get_subsystem(udev_device* device);
const char* udev_device_get_devtype(udev_device* device);
const char* udev_device_get_action(udev_device* device);
udev_device* udev_device_get_parent_with_subsystem_devtype(udev_device* device,
                                                           const char* subsystem,
                                                           const char* devtype);
const char* udev_device_get_sysattr_value(udev_device* device, const char* name);
const char* udev_device_get_property_value(udev_device* device, const char* key);

udev_monitor* udev_monitor_new_from_netlink(udev* context, const char* name);
int udev_monitor_filter_add_match_subsystem_devtype(udev_monitor* monitor, const char* subsystem,
                                                    const char* devtype);
int udev_monitor_enable_receiving(udev_monitor* monitor);
int udev_monitor_get_fd(udev_monitor* monitor);
udev_device* udev_monitor_receive_device(udev_monitor* monitor);
udev_monitor* udev_monitor_unref(udev_monitor* monitor);
}
