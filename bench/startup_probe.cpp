// Measures a program's start-up from outside, with no hook in the program:
//
//   startup_probe --x11 PROGRAM [ARGS...]
//       Time from exec to the first window mapped on the X display. Prints
//       "PID MILLISECONDS" and leaves the program running.
//   startup_probe --first-frame PROGRAM [ARGS...]
//       Time from exec to the first frame Qt flushes to the screen, read from
//       Qt's own painting log (any platform, offscreen too); then ends the
//       program. Prints "PID MILLISECONDS".
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Spawn(char** argv, const posix_spawn_file_actions_t* actions) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv, environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    return pid;
}

int ToMapped(char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv, nullptr);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify || event.xmap.override_redirect);
    std::printf("%d %.1f\n", static_cast<int>(pid), MillisecondsSince(start));
    XCloseDisplay(display);
    return 0;
}

int ToFirstFrame(char** argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 1;
    setenv("QT_LOGGING_RULES", "qt.widgets.painting=true", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv, &actions);
    close(pipeEnds[1]);
    FILE* log = fdopen(pipeEnds[0], "r");
    char line[4096];
    bool flushed = false;
    while (!flushed && std::fgets(line, sizeof line, log)) flushed = std::strstr(line, "Flushing QRegion") != nullptr;
    const double elapsed = MillisecondsSince(start);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!flushed) {
        std::fprintf(stderr, "%s showed no frame\n", argv[0]);
        return 1;
    }
    std::printf("%d %.1f\n", static_cast<int>(pid), elapsed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe --x11|--first-frame PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "--x11") return ToMapped(argv + 2);
    if (mode == "--first-frame") return ToFirstFrame(argv + 2);
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
