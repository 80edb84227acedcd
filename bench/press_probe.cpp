// Measures from outside how long a press takes to show its move: from the press, made with XTest, to
// the X server receiving the paint of the moved piece's new place, seen through the DAMAGE extension.
//
//   press_probe [options] WINDOW...
//     WINDOW             X window ids (decimal or 0x hex): the programs to press, in turn
//     --rounds N         rounds (10); in each, every window has its presses, the
//                        order turning round from one round to the next
//     --presses N        presses on each window in a round, right and left in
//                        turn, so the piece ends where it began (10, even)
//     --interval MS      from one press to the next (400: the move sound, 0.3 s,
//                        plays out in between, as when a player thinks)
//     --client-height H  the height of the client area below the menu bar (410)
//     --press X,Y        where to press, in client pixels (110,176)
//     --right X,Y        a pixel the piece covers only once moved right (165,176)
//     --left X,Y         a pixel it covers only once moved back left (60,176)
//
// No hook in the programs: the time is the X server's view, the one a player
// sees. Prints for each window the median, quartiles and extremes of its
// presses in microseconds, then "ratio: R", the first window's median over the
// second's.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Point {
    int x = 0;
    int y = 0;
};

struct Options {
    int rounds = 10;
    int presses = 10;
    int intervalMs = 400;
    int clientHeight = 410;
    Point press{110, 176};
    Point right{165, 176};
    Point left{60, 176};
    std::vector<Window> windows;
};

bool ParsePoint(const char* text, Point& point) { return std::sscanf(text, "%d,%d", &point.x, &point.y) == 2; }

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--rounds" && hasValue) o.rounds = std::atoi(argv[++i]);
        else if (a == "--presses" && hasValue) o.presses = std::atoi(argv[++i]);
        else if (a == "--interval" && hasValue) o.intervalMs = std::atoi(argv[++i]);
        else if (a == "--client-height" && hasValue) o.clientHeight = std::atoi(argv[++i]);
        else if (a == "--press" && hasValue) {
            if (!ParsePoint(argv[++i], o.press)) return false;
        } else if (a == "--right" && hasValue) {
            if (!ParsePoint(argv[++i], o.right)) return false;
        } else if (a == "--left" && hasValue) {
            if (!ParsePoint(argv[++i], o.left)) return false;
        } else if (!a.starts_with("--")) o.windows.push_back(std::strtoul(a.c_str(), nullptr, 0));
        else return false;
    }
    return !o.windows.empty() && o.rounds > 0 && o.presses > 0 && o.presses % 2 == 0;
}

class Probe {
public:
    Probe(Display* display, const Options& options) : display_(display), options_(options) {}

    bool Start() {
        int error = 0;
        int major = 0;
        int minor = 0;
        int opcode = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error) ||
            !XQueryExtension(display_, "XTEST", &opcode, &major, &error)) {
            std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
            return false;
        }
        major = 1;
        minor = 1;
        XDamageQueryVersion(display_, &major, &minor);
        for (const Window window : options_.windows) XDamageCreate(display_, window, XDamageReportRawRectangles);
        XSync(display_, False);
        return true;
    }

    // One window's presses in a round; their delays go to `delays`, a press
    // whose paint never came counts in `missed`.
    void Round(Window window, std::vector<double>& delays, int& missed) {
        Activate(window);
        const int clientTop = ClientTop(window);
        const Point at = ToRoot(window, options_.press, clientTop);
        XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
        XSync(display_, False);
        Idle(200);
        for (int press = 0; press < options_.presses; ++press) {
            const bool rightward = press % 2 == 0;
            const Point watch = rightward ? options_.right : options_.left;
            const unsigned button = rightward ? 3 : 1;
            Drain();
            const Clock::time_point pressed = Clock::now();
            XTestFakeButtonEvent(display_, button, True, CurrentTime);
            XFlush(display_);
            const double delay = AwaitPaint(window, Point{watch.x, watch.y + clientTop}, pressed);
            XTestFakeButtonEvent(display_, button, False, CurrentTime);
            XFlush(display_);
            if (delay < 0) ++missed;
            else delays.push_back(delay);
            const auto next = pressed + std::chrono::milliseconds(options_.intervalMs);
            Idle(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count()));
        }
    }

private:
    // The window manager raises and focuses the window, as a player's click
    // on it would; the presses then reach it alone.
    void Activate(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager: no focus stealing check
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XRaiseWindow(display_, window);
        XSync(display_, False);
        Idle(300);
    }

    // The client area lies below the menu bar, at the bottom of the window.
    int ClientTop(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return attributes.height - options_.clientHeight;
    }

    Point ToRoot(Window window, Point client, int clientTop) {
        Point root;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), client.x, client.y + clientTop, &root.x,
                              &root.y, &child);
        return root;
    }

    static bool Covers(const XRectangle& area, Point point) {
        return point.x >= area.x && point.x < area.x + area.width && point.y >= area.y &&
               point.y < area.y + area.height;
    }

    // Microseconds from `pressed` to the first paint of `watch` (window
    // pixels) in `window`; -1 after two seconds without one.
    double AwaitPaint(Window window, Point watch, Clock::time_point pressed) {
        const Clock::time_point deadline = pressed + std::chrono::seconds(2);
        while (true) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != damageEvent_ + XDamageNotify) continue;
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.drawable == window && Covers(damage.area, watch)) {
                    return std::chrono::duration<double, std::micro>(Clock::now() - pressed).count();
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return -1;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left));
        }
    }

    void Drain() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // Lets `ms` pass, taking the events that come meanwhile.
    void Idle(int ms) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        while (Clock::now() < until) {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Drain();
    }

    Display* display_;
    const Options& options_;
    int damageEvent_ = 0;
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: press_probe [--rounds N] [--presses EVEN] [--interval MS] [--client-height H]\n"
                     "                   [--press X,Y] [--right X,Y] [--left X,Y] WINDOW...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    Probe probe(display, options);
    if (!probe.Start()) return 1;
    const std::size_t count = options.windows.size();
    std::vector<std::vector<double>> delays(count);
    std::vector<int> missed(count, 0);
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t who = round % 2 == 0 ? turn : count - 1 - turn;
            probe.Round(options.windows[who], delays[who], missed[who]);
        }
    }
    for (std::size_t who = 0; who < count; ++who) {
        const std::vector<double>& d = delays[who];
        std::printf(
            "window %#lx: median %.0f us, quartiles %.0f-%.0f us, min %.0f us, max %.0f us (%zu presses, %d "
            "missed)\n",
            options.windows[who], Quantile(d, 0.5), Quantile(d, 0.25), Quantile(d, 0.75), Quantile(d, 0),
            Quantile(d, 1), d.size(), missed[who]);
    }
    if (count >= 2 && !delays[0].empty() && !delays[1].empty()) {
        std::printf("ratio: %.2f\n", Quantile(delays[0], 0.5) / Quantile(delays[1], 0.5));
    }
    XCloseDisplay(display);
    return 0;
}
