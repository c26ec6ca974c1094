// Loads the system's font configuration on a thread of its own while the
// application object connects to the window system.
//
// The first text the window measures makes Qt load fontconfig's
// configuration: the system's and the user's rules (dozens of XML files) and
// the font list. That is about a third of the main thread's work before the
// window appears, and nothing else needs the main thread to do it. The load
// is fontconfig's own default one (FcInit), so the user's font rules apply
// exactly as when Qt loads it. GTK's text library loads it ahead the same way.
#pragma once

#include <thread>

class FontConfigAhead {
public:
    /// Starts the load on a thread. Call before the application object is
    /// made; does nothing where Qt does not use fontconfig.
    FontConfigAhead();
    /// Waits for the load (see Wait).
    ~FontConfigAhead();
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

    /// Waits until the load has ended. Call before the first text is measured
    /// or drawn: fontconfig lets a second caller load everything again
    /// rather than wait, so a font used during the load would cost it twice.
    /// Later calls return at once.
    void Wait();

private:
    std::thread thread_;
};
