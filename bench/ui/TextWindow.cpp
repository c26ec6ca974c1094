// A yardstick of the start-up benchmark: the bare window plus one line of
// Japanese text in the tool's font, and (built with SORVANE_WITH_SDL) SDL's
// joystick start as the tool does it before its window appears.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#ifdef SORVANE_WITH_SDL
#include <SDL.h>
#endif

#include "ui/FormFont.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(sorvane::ui::FormFont());
#ifdef SORVANE_WITH_SDL
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 1;
#endif
    QWidget window;
    window.setWindowTitle("text window");
    window.setFixedSize(388, 499);
    QLabel label(QString::fromUtf8("設定の保存　初期化　終了　ウィンドウ　入力　サウンド"),
                 &window);
    label.move(8, 8);
    window.show();
    const int status = app.exec();
#ifdef SORVANE_WITH_SDL
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
#endif
    return status;
}
