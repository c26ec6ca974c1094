// Attachment of one device of the joypad API double.
#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {

void FakeUnit::SetAttached(bool attached) {
    attached_ = attached;
    if (!attached) acquired_ = false;
}

}  // namespace sorvane::fake
