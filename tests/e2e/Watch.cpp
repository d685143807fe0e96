// A helper of the end-to-end stories and of trials by hand: watches the running editor from outside,
// as a user and the window manager meet it, and writes what it sees to a log, one line per event.
//     korvo_watch WINDOW PID LOG [CONTROL]
// WINDOW is the main window's X id (the toplevel the editor made, with _NET_WM_PING among its
// WM_PROTOCOLS), PID the editor's process (its main thread, the window thread, has the same id).
// It runs until it is sent SIGTERM or SIGINT, or until the control file is removed (see below).
//
// Every 60 ms (and at once when the next is due while answers are read) it sends the window the
// window manager's ping (a WM_PROTOCOLS ClientMessage of _NET_WM_PING, as a window manager sends it);
// the toolkit answers it on its main loop by sending it back to the root window. Pings still waiting
// when the next is due stay waiting: each one's answer is logged when it comes, with its latency.
// With each ping the processor time used so far by the window thread (utime + stime of
// /proc/PID/task/PID/stat) is logged too. The shape of the pointer comes from the XFixes extension:
// every change of the cursor shown on the screen, with the cursor's name (the toolkit's cursor theme
// names its cursors) and a hash of its picture (for cursors without a name).
//
// Lines (times in ms of CLOCK_MONOTONIC, the clock of the editor's own KORVO_TRACE_MOTION trace;
// processor times in ms):
//     T start WINDOW PID
//     T ping SEQ CPU                 a ping sent, the window thread's processor time then
//     T pong SEQ LATENCY             the answer to ping SEQ, LATENCY after it was sent
//     T cursor NAME HASH WxH BUSY    the cursor shown changed: its name, given or found in the theme
//                                    ("-" for none: the editor's own cursors), the hash of its
//                                    picture; BUSY is 1 for the busy cursor (named watch, wait,
//                                    left_ptr_watch, progress or half-busy)
//     T mark TEXT... CPU             a mark placed through the control FIFO (below), with the processor
//                                    time of the window thread at that moment
//     T file PATH EVENT              PATH (named with "file PATH" through the FIFO) was written and
//                                    closed (EVENT "written") or put in place by a rename ("moved")
//     T gone                         the editor's process ended
//     T lost SEQ AGE                 at the end: a ping never answered, sent AGE ms before the end
//     T stop
// CONTROL, when given, is a FIFO that this program opens: each line written to it is a command,
// "mark TEXT" (a line in the log), "file PATH" (watch PATH for writes), or "stop". The log is flushed
// after each line, so it can be read while the editor runs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::FILE* g_log = nullptr;

void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
    std::fprintf(g_log, "%.1f ", NowMs());
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

// utime + stime of the thread, in ms; -1 once the process is gone.
long ThreadCpuMs(const std::string& statPath) {
    std::FILE* f = std::fopen(statPath.c_str(), "r");
    if (!f)
        return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p)
        return -1;
    unsigned long long utime = 0, stime = 0;
    // After ')': state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    static const long hz = sysconf(_SC_CLK_TCK);
    return long((utime + stime) * 1000ULL / (unsigned long long)hz);
}

// FNV-1a over the cursor's size, hot spot and pixels.
uint64_t CursorHash(const XFixesCursorImage* image) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ULL;
        }
    };
    mix(image->width);
    mix(image->height);
    mix(image->xhot);
    mix(image->yhot);
    const size_t count = size_t(image->width) * image->height;
    for (size_t i = 0; i < count; ++i)
        mix(uint32_t(image->pixels[i]));  // (held in unsigned long, 32 bits of ARGB used)
    return h;
}

// The hash of an ARGB picture, as CursorHash gives it for the cursor shown with it.
uint64_t PictureHash(unsigned width, unsigned height, unsigned xhot, unsigned yhot, const uint32_t* pixels) {
    XFixesCursorImage image{};
    std::vector<unsigned long> wide(pixels, pixels + size_t(width) * height);
    image.width = (unsigned short)width;
    image.height = (unsigned short)height;
    image.xhot = (unsigned short)xhot;
    image.yhot = (unsigned short)yhot;
    image.pixels = wide.data();
    return CursorHash(&image);
}

// The names of the theme's cursors by the hashes of their pictures (every frame of an animated one).
std::map<uint64_t, std::string> ThemePictures(Display* display) {
    static const char* const names[] = {
        "watch", "wait", "left_ptr_watch", "progress", "half-busy", "left_ptr", "default", "arrow",
        "crosshair", "cross", "xterm", "text", "hand1", "hand2", "pointer", "fleur", "move", "grab",
        "grabbing", "sb_h_double_arrow", "sb_v_double_arrow", "col-resize", "row-resize", "ew-resize",
        "ns-resize", "nwse-resize", "nesw-resize", "top_left_corner", "top_right_corner",
        "bottom_left_corner", "bottom_right_corner", "top_side", "bottom_side", "left_side",
        "right_side", "not-allowed", "no-drop", "copy", "dnd-copy", "dnd-move", "dnd-none",
        "dnd-no-drop", "question_arrow", "help", "X_cursor", "pencil", "plus", "cell", "all-scroll"};
    std::map<uint64_t, std::string> pictures;
    const char* theme = XcursorGetTheme(display);
    std::set<int> sizes = {XcursorGetDefaultSize(display), 24, 32, 48};
    for (const char* name : names) {
        for (int size : sizes) {
            XcursorImages* images = XcursorLibraryLoadImages(name, theme, size);
            if (!images)
                continue;
            for (int i = 0; i < images->nimage; ++i) {
                const XcursorImage* im = images->images[i];
                pictures.emplace(PictureHash(im->width, im->height, im->xhot, im->yhot, im->pixels), name);
            }
            XcursorImagesDestroy(images);
        }
    }
    return pictures;
}

bool BusyName(const std::string& name) {
    static const std::set<std::string> busy = {"watch", "wait", "left_ptr_watch", "progress", "half-busy"};
    return busy.count(name) != 0;
}

struct Ping {
    double sentMs;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s WINDOW PID LOG [CONTROL-FIFO]\n", argv[0]);
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const long pid = std::atol(argv[2]);
    g_log = std::fopen(argv[3], "a");
    if (!g_log) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    int control = -1;
    if (argc == 5) {
        // Read and write: a writer's open never waits, and the last writer closing gives no end of file.
        control = open(argv[4], O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (control < 0) {
            std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[4], std::strerror(errno));
            return 1;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    int fixesEvent = 0, fixesError = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) {
        std::fprintf(stderr, "%s: the X server has no XFixes extension\n", argv[0]);
        return 1;
    }
    int major = 0, minor = 0;
    XFixesQueryVersion(display, &major, &minor);
    signal(SIGTERM, OnSignal);
    signal(SIGINT, OnSignal);
    signal(SIGPIPE, SIG_IGN);

    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
    // The toolkit sends the answer to the root window with SubstructureNotify | SubstructureRedirect:
    // it reaches every client that selected either of them there. The window manager holds the
    // redirect; notify is ours to select.
    XSelectInput(display, root, SubstructureNotifyMask);
    XFixesSelectCursorInput(display, root, XFixesDisplayCursorNotifyMask);
    XSync(display, False);

    const std::string stat = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    Line("start 0x%lx %ld", (unsigned long)window, pid);

    // The cursor shown now, and at each change.
    const std::map<uint64_t, std::string> themePictures = ThemePictures(display);
    std::string lastName;
    uint64_t lastHash = 0;
    auto logCursor = [&](Atom nameAtom) {
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        std::string name;
        if (image && image->name && *image->name)
            name = image->name;
        else if (nameAtom != None) {
            char* n = XGetAtomName(display, nameAtom);
            if (n) {
                name = n;
                XFree(n);
            }
        }
        const uint64_t hash = image ? CursorHash(image) : 0;
        if (name.empty()) {
            auto known = themePictures.find(hash);
            if (known != themePictures.end())
                name = known->second;
        }
        // Another frame of the same named cursor (an animation) is no change of shape.
        const bool same = name.empty() ? hash == lastHash : name == lastName;
        lastName = name;
        lastHash = hash;
        if (same) {
            if (image)
                XFree(image);
            return;
        }
        Line("cursor %s %016llx %dx%d %d", name.empty() ? "-" : name.c_str(), (unsigned long long)hash,
             image ? image->width : 0, image ? image->height : 0, BusyName(name) ? 1 : 0);
        if (image)
            XFree(image);
    };
    logCursor(None);

    int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::map<int, std::string> watchedDirs;          // inotify watch -> folder
    std::set<std::string> watchedFiles;              // full paths
    auto watchFile = [&](const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
        const int wd = inotify < 0 ? -1 : inotify_add_watch(inotify, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd < 0) {
            Line("file %s unwatched", path.c_str());
            return;
        }
        watchedDirs[wd] = dir;
        watchedFiles.insert(path);
    };

    const double interval = 60.0;
    std::map<long, Ping> waiting;  // pings sent and not answered yet
    long seq = 0;
    double nextPing = NowMs();
    std::string pending;           // a control line being read
    bool gone = false;
    const long magic = 0x4b57;     // in the ping's fourth datum: our pings among the window manager's own

    while (!g_stop) {
        double now = NowMs();
        if (now >= nextPing) {
            const long cpu = ThreadCpuMs(stat);
            if (cpu < 0 && !gone) {
                Line("gone");
                gone = true;
            }
            if (gone)
                break;
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(pingAtom);
            e.xclient.data.l[1] = 0x40000000 + seq;  // the "timestamp", echoed back: the ping's number
            e.xclient.data.l[2] = long(window);
            e.xclient.data.l[3] = magic;
            XSendEvent(display, window, False, NoEventMask, &e);
            XFlush(display);
            waiting[seq] = Ping{now};
            Line("ping %ld %ld", seq, cpu);
            ++seq;
            nextPing += interval;
            if (nextPing < now)  // (this program itself held up: no burst of pings to catch up)
                nextPing = now + interval;
        }
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                Atom(e.xclient.data.l[0]) == pingAtom && e.xclient.data.l[3] == magic) {
                const long s = e.xclient.data.l[1] - 0x40000000;
                auto it = waiting.find(s);
                if (it != waiting.end()) {
                    Line("pong %ld %.1f", s, NowMs() - it->second.sentMs);
                    waiting.erase(it);
                }
            } else if (e.type == fixesEvent + XFixesCursorNotify) {
                logCursor(reinterpret_cast<XFixesCursorNotifyEvent*>(&e)->cursor_name);
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        const int xfd = ConnectionNumber(display);
        FD_SET(xfd, &fds);
        int top = xfd;
        if (control >= 0) {
            FD_SET(control, &fds);
            top = std::max(top, control);
        }
        if (inotify >= 0) {
            FD_SET(inotify, &fds);
            top = std::max(top, inotify);
        }
        now = NowMs();
        const double wait = std::max(0.0, nextPing - now);
        timeval tv{long(wait / 1000), long(std::fmod(wait, 1000.0) * 1000)};
        const int ready = select(top + 1, &fds, nullptr, nullptr, &tv);
        if (ready <= 0)
            continue;
        if (control >= 0 && FD_ISSET(control, &fds)) {
            char buf[4096];
            ssize_t n;
            while ((n = read(control, buf, sizeof buf)) > 0)
                pending.append(buf, size_t(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.rfind("mark ", 0) == 0)
                    Line("mark %s %ld", line.c_str() + 5, ThreadCpuMs(stat));
                else if (line.rfind("file ", 0) == 0)
                    watchFile(line.substr(5));
                else if (line == "stop")
                    g_stop = 1;
            }
        }
        if (inotify >= 0 && FD_ISSET(inotify, &fds)) {
            alignas(inotify_event) char buf[8192];
            ssize_t n;
            while ((n = read(inotify, buf, sizeof buf)) > 0) {
                for (char* p = buf; p < buf + n;) {
                    auto* ev = reinterpret_cast<inotify_event*>(p);
                    p += sizeof(inotify_event) + ev->len;
                    auto dir = watchedDirs.find(ev->wd);
                    if (dir == watchedDirs.end() || ev->len == 0)
                        continue;
                    const std::string path = (dir->second == "/" ? "" : dir->second) + "/" + ev->name;
                    if (watchedFiles.count(path))
                        Line("file %s %s", path.c_str(), (ev->mask & IN_MOVED_TO) ? "moved" : "written");
                }
            }
        }
    }
    const double end = NowMs();
    for (const auto& [s, ping] : waiting)
        Line("lost %ld %.1f", s, end - ping.sentMs);
    Line("stop");
    XCloseDisplay(display);
    return 0;
}
