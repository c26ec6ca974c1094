// See ResourcesInit.h.
#include "resources/ResourcesInit.h"

#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSorvaneResources() { Q_INIT_RESOURCE(sorvane); }

namespace sorvane::resources {

void InitResources() {
    static const bool once = (InitSorvaneResources(), true);
    (void)once;
}

}  // namespace sorvane::resources
