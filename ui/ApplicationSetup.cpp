// See ApplicationSetup.h.
#include "ui/ApplicationSetup.h"

#include <QApplication>

#include "platform/dinput/KeyboardFeed.h"
#include "platform/vcl/TApplication.h"
#include "resources/ResourcesInit.h"
#include "ui/FormFont.h"
#include "ui/Language.h"

namespace sorvane::ui {

void PrepareApplication(TApplication& application) {
    sorvane::resources::InitResources();
    InstallTranslations();
    // Every window, box and tooltip of the tool uses the forms' face, so only
    // that one font file is ever opened.
    QApplication::setFont(FormFont());
    application.SetKeyHandler([](std::uint8_t dik, bool down) { DInputFeedKey(dik, down); },
                              [] { DInputReleaseAllKeys(); });
}

}  // namespace sorvane::ui
