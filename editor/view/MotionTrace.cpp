#include "editor/view/MotionTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace MotionTrace {

namespace {

std::FILE* File() {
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
    std::fprintf(file, "%.1f %s %.1f %d %d %d\n", startMs, what, NowMs() - startMs, x, y, buttons);
    std::fflush(file);
}

}  // namespace MotionTrace
