// Entry point of the configuration tool: creates the main window, the About
// box and the prompt window, runs the event loop and returns 0. No command
// line options: the settings file in the current directory is all there is.
#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        Application->Initialize();
        sorvane::ui::PrepareApplication(*Application);
        Application->CreateForm(Form1);
        Application->CreateForm(AboutDialog);
        Application->CreateForm(Form3);
        Application->Run();
    } catch (...) {
        // An Exception shows its message, anything else an empty one.
        TApplication::HandleException();
    }
    return 0;
}
