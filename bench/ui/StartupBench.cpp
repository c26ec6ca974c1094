// Cold start to the first painted frame: the configuration tool against a
// bare Qt window, each started as a fresh process, side by side in one run.
// Reports wall time and peak resident memory of each, and their ratios.
//
// Two more yardsticks show where the tool's extra time goes: the bare window
// with one line of Japanese text in the tool's font, and that window plus
// SDL's joystick start (which brings in SDL's shared libraries).
//
// Every program ends itself after its first frame (FirstPaintProbe). They
// inherit QT_QPA_PLATFORM / DISPLAY: run under Xvfb for a real X server, or
// with QT_QPA_PLATFORM=offscreen. The tool starts in an empty temporary
// directory, so it finds no settings file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/common/RunMeasured.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* label;
    const char* executable;
};

// The first is the tool, the last the bare window every ratio is taken against.
constexpr std::array kPrograms{
    Program{"sorvane-config", "sorvane_config_firstpaint"},
    Program{"text-window+SDL", "text_window_sdl_firstpaint"},
    Program{"text-window", "text_window_firstpaint"},
    Program{"bare-window", "bare_window_firstpaint"},
};

fs::path g_dir;      // where the programs were built
fs::path g_workdir;  // their current directory

struct RunResult {
    double seconds = 0;
    long peak_kib = 0;
    bool ok = false;
};

RunResult RunOnce(const fs::path& program) {
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(g_workdir.c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peak_kib = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void ColdStart(benchmark::State& state, const char* executable) {
    const fs::path path = g_dir / executable;
    long peak = 0;
    for (auto _ : state) {
        const RunResult run = RunOnce(path);
        if (!run.ok) {
            state.SkipWithError("the program did not start and paint");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peak_kib);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}

// Collects mean times and peaks per program to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!sorvane::bench::RunMeasured(run) || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            // "ColdStart/<label>/iterations:10/manual_time"
            const std::size_t from = name.find('/') + 1;
            const std::string label = name.substr(from, name.find('/', from) - from);
            Totals& totals = totals_[label];
            totals.ms += run.GetAdjustedRealTime() * static_cast<double>(run.iterations);
            totals.iterations += static_cast<double>(run.iterations);
            const auto peak = run.counters.find("peak_rss_MiB");
            if (peak != run.counters.end()) totals.peak = std::max(totals.peak, peak->second.value);
        }
    }
    void PrintRatios() const {
        const auto bare = totals_.find(kPrograms.back().label);
        if (bare == totals_.end() || bare->second.iterations == 0) return;
        const double bare_ms = bare->second.ms / bare->second.iterations;
        std::printf("\n%-18s %14s %8s %14s %8s\n", "start to 1st frame", "mean", "ratio",
                    "peak memory", "ratio");
        for (const Program& program : kPrograms) {
            const auto found = totals_.find(program.label);
            if (found == totals_.end() || found->second.iterations == 0) continue;
            const double ms = found->second.ms / found->second.iterations;
            std::printf("%-18s %11.1f ms %8.2f %10.1f MiB %8.2f\n", program.label, ms, ms / bare_ms,
                        found->second.peak, found->second.peak / bare->second.peak);
        }
    }

private:
    struct Totals {
        double ms = 0;
        double iterations = 0;
        double peak = 0;
    };
    std::map<std::string, Totals> totals_;
};

}  // namespace

int main(int argc, char** argv) {
    g_dir = fs::canonical("/proc/self/exe").parent_path();
    char workdir[] = "/tmp/sorvane-startup-XXXXXX";
    if (mkdtemp(workdir) == nullptr) return 1;
    g_workdir = workdir;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without it every start prints a warning that would drown the table.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) setenv("XDG_RUNTIME_DIR", workdir, 0);

    benchmark::Initialize(&argc, argv);
    // Rounds alternate the programs so that all of them see the same machine state.
    for (int round = 0; round < 3; ++round) {
        for (const Program& program : kPrograms) {
            benchmark::RegisterBenchmark(("ColdStart/" + std::string(program.label)).c_str(),
                                         ColdStart, program.executable)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    fs::remove_all(g_workdir);
    return 0;
}
