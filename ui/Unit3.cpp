// See Unit3.h.
#include "ui/Unit3.h"

#include "ui/FormFont.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    setFont(sorvane::ui::FormFont());
    setupUi(this);
}
