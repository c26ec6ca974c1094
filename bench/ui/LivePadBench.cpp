// What showing the first joypad live on the joypad page costs: the real
// window over the SDL backend and one SDL virtual pad with two buttons held
// (one of them bound to a function), on Qt's offscreen platform unless
// another is chosen (QT_QPA_PLATFORM=xcb under Xvfb).
//
// Two measures, as for the joypad watch:
//  - the CPU time of one tick of the live poll (read the pad, compare, set
//    the boxes, then whatever painting that queued), with the held buttons
//    steady and with a button going down or up at every tick, which is the
//    CPU time of one change of what the page shows (a bound button: its box
//    and the group caption; an unbound one: the caption), against one tick
//    of the joypad watch, which is all the window does on another page;
//  - the window left to its own timers for a few seconds (--seconds=N,
//    default 5): on the joypad page in the active window with the held
//    buttons steady, then with the look changing four times a second (a
//    button going down or up before every fifth tick), then on another
//    page, and last, as the floor under the live poll, on another page with
//    an empty timer of the poll's interval (every wake-up paid, nothing
//    done): the process's CPU time over the wall time.
//
// --soak[=N] runs the soak mode instead (LivePadSoak.h): the window on its
// own timers for N seconds (default 600), its memory sampled throughout.
//
// Virtual pads cost SDL less to refresh than real ones, so the figures are a
// floor for a real pad.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "bench/common/CpuTimeReporter.h"
#include "bench/input/BenchPads.h"
#include "bench/ui/LivePadSoak.h"
#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"
#include "ui/Unit1.h"

namespace {

constexpr double kLiveTicksPerSecond = 20.0;  // every 50 ms
constexpr double kWatchTicksPerSecond = 2.0;  // every 500 ms
constexpr int kTicksPerChange = 5;            // four changes of the look a second
constexpr int kDefaultSoakSeconds = 600;
constexpr int kBoundButton = 0;    // SHOT by default: lights its box
constexpr int kToggledButton = 1;  // BOMB by default
constexpr int kUnboundButton = 9;  // no list selects it by default

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The event loop as the program runs it, sleeping between events.
void RunEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ShowPage(QWidget* page) {
    Form1->PageControl1->SetActivePage(page);
    QCoreApplication::processEvents();
    return Form1->PageControl1->ActivePage() == page;
}

// The live poll's tick with the pad as it is: held buttons steady, so the
// boxes already show them.
void BM_LivePadTick(benchmark::State& state) {
    if (!ShowPage(Form1->JoyPadSheet) || !Form1->LivePadTimer->Enabled()) {
        state.SkipWithError("the live poll does not run (window not active?)");
        return;
    }
    Form1->LivePadTimer->SetEnabled(false);  // only the ticks below
    for (auto _ : state) {
        Form1->LivePadTimerTimer(Form1->LivePadTimer);
        QCoreApplication::processEvents();
    }
    Form1->LivePadTimer->SetEnabled(true);
}

// The same with a button going down or up at every tick, so that the look
// changes and is painted again each time: a bound button (its box and the
// group caption) or one that no list selects (the caption only).
void BM_LivePadTickChanging(benchmark::State& state, SDL_Joystick* pad, int button) {
    if (!ShowPage(Form1->JoyPadSheet) || !Form1->LivePadTimer->Enabled()) {
        state.SkipWithError("the live poll does not run (window not active?)");
        return;
    }
    Form1->LivePadTimer->SetEnabled(false);
    bool down = false;
    for (auto _ : state) {
        down = !down;
        SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED);
        Form1->LivePadTimerTimer(Form1->LivePadTimer);
        QCoreApplication::processEvents();
    }
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    Form1->LivePadTimer->SetEnabled(true);
}

// All the window does at a timer on any other page: the joypad watch.
void BM_WatchTick(benchmark::State& state) {
    if (!ShowPage(Form1->SoundSheet)) {
        state.SkipWithError("page not shown");
        return;
    }
    for (auto _ : state) {
        Form1->JoypadWatchTimerTimer(Form1->JoypadWatchTimer);
        QCoreApplication::processEvents();
    }
}

// The CPU time of a change of the look, and the shares of a core from the
// CPU time per tick.
void PrintShares(const sorvane::bench::CpuTimeReporter& runs) {
    const std::optional<double> watch = runs.Seconds("BM_WatchTick");
    const double other = watch ? *watch * kWatchTicksPerSecond : 0.0;
    if (watch)
        std::printf("another page: the watch, %.0f ticks a second = %.4f %% of a core\n",
                    kWatchTicksPerSecond, other * 100.0);
    const std::optional<double> steady = runs.Seconds("BM_LivePadTick");
    if (steady)
        std::printf(
            "joypad page, held buttons steady: %.0f live ticks + the watch = %.4f %% of "
            "a core\n",
            kLiveTicksPerSecond, (*steady * kLiveTicksPerSecond + other) * 100.0);
    for (const char* name : {"BM_LivePadTickChanging/bound", "BM_LivePadTickChanging/unbound"}) {
        const std::optional<double> change = runs.Seconds(name);
        if (change) std::printf("CPU per change (%s): %.1f us\n", name, *change * 1e6);
    }
}

// The process's CPU time over the wall time while the event loop runs for
// `seconds`, after a short settling (first paint, first ticks).
double ShareOfACore(int seconds) {
    RunEvents(200);
    QElapsedTimer wall;
    const double cpu = ProcessCpuSeconds();
    wall.start();
    RunEvents(seconds * 1000);
    const double used = ProcessCpuSeconds() - cpu;
    return used / (static_cast<double>(wall.nsecsElapsed()) * 1e-9);
}

// The window on its own timers for `seconds`: CPU time over wall time. With
// `pad`, a bound button goes down or up before every fifth tick of the live
// poll meanwhile (the look changes four times a second), as a player trying
// the buttons would: a pad's buttons change without waking the window, which
// sees them at its next tick, so the bench adds no wake-up of its own.
double MeasuredShare(QWidget* page, int seconds, SDL_Joystick* pad = nullptr) {
    if (!ShowPage(page)) return -1.0;
    TTimer* poll = Form1->LivePadTimer;
    const TNotifyEvent tick = poll->OnTimer;
    int ticks = 0;
    bool down = false;
    if (pad != nullptr) {
        poll->OnTimer = [&](TObject* sender) {
            if (++ticks % kTicksPerChange == 0) {
                down = !down;
                SDL_JoystickSetVirtualButton(pad, kToggledButton,
                                             down ? SDL_PRESSED : SDL_RELEASED);
            }
            tick(sender);
        };
    }
    const double share = ShareOfACore(seconds);
    poll->OnTimer = tick;
    if (pad != nullptr) SDL_JoystickSetVirtualButton(pad, kToggledButton, SDL_RELEASED);
    return share;
}

// The floor under the live poll's share: the window on another page (its
// watch only) with a timer of the poll's interval that does nothing, so
// every wake-up of the event loop is paid and nothing else.
double MeasuredWakeUpFloor(int seconds) {
    if (!ShowPage(Form1->SoundSheet)) return -1.0;
    QTimer empty;
    empty.setInterval(static_cast<int>(1000.0 / kLiveTicksPerSecond));
    QObject::connect(&empty, &QTimer::timeout, [] {});
    empty.start();
    return ShareOfACore(seconds);
}

struct Options {
    int seconds = 5;      // of each share measured on the window's own timers
    int soakSeconds = 0;  // 0: no soak, the benchmarks
};

// Takes this program's own options out of the command line.
Options TakeOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            options.seconds = std::max(1, std::atoi(argv[i] + 10));
        } else if (std::strcmp(argv[i], "--soak") == 0) {
            options.soakSeconds = kDefaultSoakSeconds;
        } else if (std::strncmp(argv[i], "--soak=", 7) == 0) {
            options.soakSeconds = std::max(1, std::atoi(argv[i] + 7));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const Options options = TakeOptions(argc, argv);
    const int seconds = options.seconds;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // One pad holding a bound button and button 32 (see BenchPads.h).
    sorvane::bench::VirtualPads pads(1);
    if (!pads.Ready(1)) {
        std::fprintf(stderr, "SDL virtual pads unavailable\n");
        return 1;
    }
    TApplication application(argc, argv);
    sorvane::ui::PrepareApplication(application);
    // The soak's window watches a settings file of its own, which the soak
    // rewrites as the game would.
    QTemporaryDir folder;
    if (options.soakSeconds > 0 && (!folder.isValid() || !QDir::setCurrent(folder.path()) ||
                                    !sorvane::bench::WriteSoakSettings(0))) {
        std::fprintf(stderr, "no settings file for the soak\n");
        return 1;
    }
    application.CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    for (int i = 0; i < 200 && !Form1->isActiveWindow(); ++i) RunEvents(10);
    if (Form1->JoypadCount != 1 || !Form1->isActiveWindow()) {
        std::fprintf(stderr, "window without its pad, or not active\n");
        return 1;
    }
    static_assert(kBoundButton == 0, "BenchPads holds button 0 of the first pad");
    if (options.soakSeconds > 0) {
        const int status = sorvane::bench::RunLivePadSoak(options.soakSeconds, pads.Pads().front());
        benchmark::Shutdown();
        return status;
    }

    benchmark::RegisterBenchmark("BM_LivePadTick", BM_LivePadTick);
    benchmark::RegisterBenchmark("BM_LivePadTickChanging/bound", BM_LivePadTickChanging,
                                 pads.Pads().front(), kToggledButton);
    benchmark::RegisterBenchmark("BM_LivePadTickChanging/unbound", BM_LivePadTickChanging,
                                 pads.Pads().front(), kUnboundButton);
    benchmark::RegisterBenchmark("BM_WatchTick", BM_WatchTick);
    sorvane::bench::CpuTimeReporter reporter(PrintShares);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double live = MeasuredShare(Form1->JoyPadSheet, seconds);
    const bool polled = Form1->LivePadTimer->Enabled() && Form1->LivePadLit(0);
    const double pressing = MeasuredShare(Form1->JoyPadSheet, seconds, pads.Pads().front());
    const double other = MeasuredShare(Form1->SoundSheet, seconds);
    const double floor = MeasuredWakeUpFloor(seconds);
    std::printf(
        "measured over %d s each: joypad page %s %.3f %% of a core, with the look changing four "
        "times a second %.3f %%, another page %.3f %%; another page with an empty %d ms timer "
        "(the poll's wake-ups alone) %.3f %%\n",
        seconds, polled ? "(polling)" : "(NOT polling)", live * 100.0, pressing * 100.0,
        other * 100.0, static_cast<int>(1000.0 / kLiveTicksPerSecond), floor * 100.0);
    benchmark::Shutdown();
    return 0;
}
