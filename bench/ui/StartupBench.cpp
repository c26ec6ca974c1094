// Cold start to the first painted frame: the configuration tool against a
// bare Qt window, each started as a fresh process, side by side in one run.
// Reports wall time and peak resident memory of each, and their ratios.
//
// Both programs end themselves after their first frame (FirstPaintProbe).
// They inherit QT_QPA_PLATFORM / DISPLAY: run under Xvfb for a real X
// server, or with QT_QPA_PLATFORM=offscreen. The tool starts in an empty
// temporary directory, so it finds no settings file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path g_dir;      // where the two programs were built
fs::path g_workdir;  // the tool's current directory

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

void ColdStart(benchmark::State& state, const char* program) {
    const fs::path path = g_dir / program;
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

// Collects the mean times and peaks to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const bool tool = run.benchmark_name().find("sorvane") != std::string::npos;
            Totals& totals = tool ? tool_ : bare_;
            totals.seconds += run.GetAdjustedRealTime() * static_cast<double>(run.iterations);
            totals.iterations += static_cast<double>(run.iterations);
            const auto peak = run.counters.find("peak_rss_MiB");
            if (peak != run.counters.end()) totals.peak = std::max(totals.peak, peak->second.value);
        }
    }
    void PrintRatios() const {
        if (tool_.iterations == 0 || bare_.iterations == 0) return;
        const double tool_time = tool_.seconds / tool_.iterations;
        const double bare_time = bare_.seconds / bare_.iterations;
        std::printf("\nmean start to first frame: tool %.1f ms, bare window %.1f ms, ratio %.2f\n",
                    tool_time, bare_time, tool_time / bare_time);
        std::printf("peak memory: tool %.1f MiB, bare window %.1f MiB, ratio %.2f\n", tool_.peak,
                    bare_.peak, tool_.peak / bare_.peak);
    }

private:
    struct Totals {
        double seconds = 0;  // in the reporter's time unit (ms)
        double iterations = 0;
        double peak = 0;
    };
    Totals tool_;
    Totals bare_;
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
    // Alternate the two programs so that both see the same machine state.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("ColdStart/sorvane-config", ColdStart,
                                     "sorvane_config_firstpaint")
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("ColdStart/bare-window", ColdStart, "bare_window_firstpaint")
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    fs::remove_all(g_workdir);
    return 0;
}
