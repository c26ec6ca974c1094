// Entry point of the configuration tool: creates the main window, the About
// box and the prompt window, runs the event loop and returns 0. No command
// line options: the settings file in the current directory is all there is.
#include "platform/dinput/KeyboardFeed.h"
#include "platform/vcl/TApplication.h"
#include "resources/ResourcesInit.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        Application->Initialize();
        sorvane::resources::InitResources();
        // The keyboard device reports the keys of our own active window.
        Application->SetKeyHandler([](std::uint8_t dik, bool down) { DInputFeedKey(dik, down); },
                                   [] { DInputReleaseAllKeys(); });
        Application->CreateForm(Form1);
        Application->CreateForm(AboutDialog);
        Application->CreateForm(Form3);
        Application->Run();
    } catch (...) {
        TApplication::HandleException();
    }
    return 0;
}
