// Attachment and the device settings of one device of the joypad API double.
#include "platform/dinput/fake/FakeUnit.h"

#include "platform/dinput/fake/FakeDevice.h"

namespace sorvane::fake {

// Answers for a unit through its live device objects. Detaching drops every one, while attaching
// again only sets the flag. Settings come from the newest device, or from the unit's own fields
// when none is left.
void FakeUnit::SetAttached(bool attached) {
    attached_ = attached;
    if (!attached)
        for (FakeDevice* device : devices_) device->Drop();
}

bool FakeUnit::Acquired() const {
    for (const FakeDevice* device : devices_)
        if (device->Acquired()) return true;
    return false;
}

DWORD FakeUnit::DataSize() const {
    if (devices_.empty()) return data_size_;
    const FakeDevice& latest = *devices_.back();
    // Without a format on the newest device the answer is 0, even if an older one has a format.
    return latest.FormatSet() ? latest.DataSize() : 0;
}

HWND FakeUnit::CooperativeWindow() const {
    return devices_.empty() ? cooperative_window_ : devices_.back()->CooperativeWindow();
}

DWORD FakeUnit::CooperativeFlags() const {
    return devices_.empty() ? cooperative_flags_ : devices_.back()->CooperativeFlags();
}

}  // namespace sorvane::fake
