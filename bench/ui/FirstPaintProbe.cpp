// Linked into the start-up benchmark's programs: ends the process as soon as
// the first frame of a window has been painted and flushed, so that a run
// measures the cold start up to the first picture on screen and nothing else.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintProbe final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType()) {
            seen_ = true;
            // The paint event of the first widget starts the frame; the queued
            // exit runs once the whole frame has been painted and flushed.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new FirstPaintProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
