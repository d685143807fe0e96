/*
 * Appends timing lines to a file named by the environment; Enabled and Log share one lazily opened
 * handle.
 */
#include "editor/view/MotionTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace MotionTrace {

namespace {

std::FILE* File() {
    // The static is initialised once, on first use, so later changes to the variable have no
    // effect, and a failed open leaves the trace off.
    static std::FILE* const file = [] {
        const char* path = std::getenv("KORVO_TRACE_MOTION");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

}  // namespace

bool Enabled() { return File() != nullptr; }

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Log(const char* what, double startMs, int x, int y, int buttons) {
    std::FILE* file = File();
    if (!file)
        return;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(file, "%.1f %s %.1f %d %d %d %.1f\n", startMs, what, NowMs() - startMs, x, y, buttons,
                 double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6);
    // Flushed per line, so a reader outside sees it at once.
    std::fflush(file);
}

}  // namespace MotionTrace
