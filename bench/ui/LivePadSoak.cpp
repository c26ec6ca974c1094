// See LivePadSoak.h.
#include "bench/ui/LivePadSoak.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "ui/Unit1.h"

namespace sorvane::bench {
namespace {

constexpr int kWarmUpSeconds = 10;  // first paints, first reads, caches filled
constexpr int kSampleSeconds = 5;
constexpr int kPressMilliseconds = 350;          // a chance of a press or release
constexpr int kFileChangeSeconds = 15;           // the game writes its file
constexpr int kOtherPageEverySeconds = 60;       // the player looks at another page
constexpr int kOtherPageForMilliseconds = 3000;  // for a few seconds
// Buttons the player tries: bound to functions by default, and unbound ones.
constexpr int kTriedButtons[] = {0, 1, 2, 3, 5, 9, 12};

// The process's resident memory in bytes (0 when it cannot be read).
std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

struct Sample {
    int second = 0;
    std::int64_t resident = 0;
    HeapInUse heap;
};

// The first, last and largest of one figure, and the growth from first to last.
template <class Figure>
void PrintFigure(const char* name, const std::vector<Sample>& samples, Figure figure, double unit,
                 const char* unitName) {
    std::int64_t largest = figure(samples.front());
    for (const Sample& sample : samples) largest = std::max(largest, figure(sample));
    const double first = static_cast<double>(figure(samples.front()));
    const double last = static_cast<double>(figure(samples.back()));
    std::printf("%-12s first %10.1f %s  last %10.1f %s  max %10.1f %s  growth %+.2f %%\n", name,
                first / unit, unitName, last / unit, unitName, static_cast<double>(largest) / unit,
                unitName, first != 0.0 ? (last - first) / first * 100.0 : 0.0);
}

// The event loop as the program runs it, sleeping between events.
void RunEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

bool WriteSoakSettings(int counter) {
    {
        std::ofstream out("Sorvane.inf.new", std::ios::binary | std::ios::trunc);
        out << "SHOT=0\r\nBOMB=1\r\nCHANGE=2\r\nREVERSE=3\r\nPAUSE=5\r\nSSHOT=4\r\n"
            << "SSCOUNT=" << counter << "\r\n";
        if (!out.flush()) return false;
    }
    return std::rename("Sorvane.inf.new", "Sorvane.inf") == 0;
}

int RunLivePadSoak(int seconds, SDL_Joystick* pad) {
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    QCoreApplication::processEvents();
    if (!Form1->LivePadTimer->Enabled()) {
        std::fprintf(stderr, "the live view does not run (window not active?)\n");
        return 1;
    }

    // The player: now and then a button goes down or up (a small linear
    // congruential generator, so every run presses alike).
    std::uint32_t random = 12345;
    std::uint32_t held = 1u | 1u << 31;  // as the pad was set up (BenchPads.h)
    int presses = 0;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        random = random * 1103515245u + 12345u;
        if ((random >> 16) % 3 != 0) return;
        const int button = kTriedButtons[(random >> 20) % std::size(kTriedButtons)];
        held ^= 1u << button;
        SDL_JoystickSetVirtualButton(pad, button,
                                     (held >> button) & 1u ? SDL_PRESSED : SDL_RELEASED);
        ++presses;
    });
    player.start(kPressMilliseconds);

    // The game: rewrites its file with a new screenshot count.
    int written = 0;
    QTimer game;
    QObject::connect(&game, &QTimer::timeout, [&] {
        if (WriteSoakSettings(written + 1)) ++written;
    });
    game.start(kFileChangeSeconds * 1000);

    // The player looks at another page for a while, then comes back; once
    // during the warm-up, so that the first samples hold what showing that
    // page for the first time fills in.
    const auto visit = [] {
        Form1->PageControl1->SetActivePage(Form1->SoundSheet);
        QTimer::singleShot(kOtherPageForMilliseconds, Form1,
                           [] { Form1->PageControl1->SetActivePage(Form1->JoyPadSheet); });
    };
    QTimer visits;
    QObject::connect(&visits, &QTimer::timeout, visit);
    visits.start(kOtherPageEverySeconds * 1000);
    visit();

    RunEvents(kWarmUpSeconds * 1000);
    std::printf("soak: %d s on the window's own timers after a %d s warm-up, a sample every %d s\n",
                seconds, kWarmUpSeconds, kSampleSeconds);
    std::printf("%8s %12s %14s %12s\n", "second", "RSS KiB", "heap KiB", "heap blocks");
    std::vector<Sample> samples;
    QElapsedTimer wall;
    wall.start();
    const auto take = [&] {
        const Sample sample{static_cast<int>((wall.elapsed() + 500) / 1000), ResidentBytes(),
                            HeapInUseNow()};
        samples.push_back(sample);
        std::printf("%8d %12.0f %14.1f %12lld\n", sample.second,
                    static_cast<double>(sample.resident) / 1024.0,
                    static_cast<double>(sample.heap.bytes) / 1024.0,
                    static_cast<long long>(sample.heap.blocks));
        std::fflush(stdout);
    };
    take();
    for (qint64 left = seconds * 1000LL; left > 0; left = seconds * 1000LL - wall.elapsed()) {
        RunEvents(static_cast<int>(std::min<qint64>(kSampleSeconds * 1000, left)));
        take();
    }
    player.stop();
    game.stop();
    visits.stop();
    for (int button = 0; button < 32; ++button)
        if ((held >> button) & 1u) SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);

    std::printf("%d presses and releases, the file rewritten %d times (the window shows %s)\n",
                presses, written, Form1->SShotCount->text().toUtf8().constData());
    PrintFigure(
        "RSS", samples, [](const Sample& s) { return s.resident; }, 1024.0 * 1024.0, "MiB");
    PrintFigure(
        "heap bytes", samples, [](const Sample& s) { return s.heap.bytes; }, 1024.0, "KiB");
    PrintFigure(
        "heap blocks", samples, [](const Sample& s) { return s.heap.blocks; }, 1.0, "   ");
    return 0;
}

}  // namespace sorvane::bench
