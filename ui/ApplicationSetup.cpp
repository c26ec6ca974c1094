// See ApplicationSetup.h.
#include "ui/ApplicationSetup.h"

#include "platform/dinput/KeyboardFeed.h"
#include "platform/vcl/TApplication.h"
#include "resources/ResourcesInit.h"

namespace sorvane::ui {

void PrepareApplication(TApplication& application) {
    sorvane::resources::InitResources();
    application.SetKeyHandler([](std::uint8_t dik, bool down) { DInputFeedKey(dik, down); },
                              [] { DInputReleaseAllKeys(); });
}

}  // namespace sorvane::ui
