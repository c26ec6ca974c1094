// The yardstick of the start-up benchmark: the smallest Qt Widgets program
// that shows a fixed-size window of the configuration tool's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    window.setFixedSize(388, 499);
    window.show();
    return app.exec();
}
