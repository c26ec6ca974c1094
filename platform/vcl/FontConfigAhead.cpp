// See FontConfigAhead.h.
#include "platform/vcl/FontConfigAhead.h"

#if defined(SORVANE_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

FontConfigAhead::FontConfigAhead() {
#if defined(SORVANE_HAVE_FONTCONFIG)
    // A failed load is found again, and reported, by Qt's own FcInit.
    thread_ = std::thread([] { (void)FcInit(); });
#endif
}

FontConfigAhead::~FontConfigAhead() { Wait(); }

void FontConfigAhead::Wait() {
    if (thread_.joinable()) thread_.join();
}
