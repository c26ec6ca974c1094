// See HInstance.h.
#include "ui/HInstance.h"

namespace sorvane::ui {

namespace {
const char kInstanceTag = 0;
}

void* HInstance() { return const_cast<char*>(&kInstanceTag); }

}  // namespace sorvane::ui
