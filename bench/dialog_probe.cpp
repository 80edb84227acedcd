// Times a dialog's opening from outside: the input that opens it, to its frame mapped and to its first paint.
//
//   dialog_probe        (on the X display of DISPLAY; commands on standard input, one a line)
//
//   watch R G B X,Y [X,Y...]   what the next dialog's first paint shows: its background colour at these
//                              points of its client area
//   key KEYSYM                 presses and releases the key of KEYSYM (a number, 0xffbf for F2), then times
//   click X Y BUTTON           moves the pointer to (X, Y), presses and releases BUTTON there, then times
//
// A timed command answers "MAPPED_MS PAINTED_MS" (from the press to the first window manager frame mapped
// on the root, and to the dialog's background showing at half the watched points or more), or a line
// starting "error" when the dialog did not show within 10 s, or the screen showed its colour at nearly
// every watched point before the dialog could draw.
//
// The input goes through XTest from this program, so the clock starts at the press itself. The first
// paint is read from the screen's pixels, every half millisecond once the frame is mapped: the dialog's
// window has no background of its own, so until the program draws, the screen under it still shows
// what was there before. The X server's reports of drawing (DAMAGE) would spare the looks, but the
// program's drawing in its window did not always reach them here (its frame's did), and a window
// manager moving a window is reported as drawing too.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <sys/uio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// XTEST is spoken here by its one request: its client library's headers are not part of the build's
// packages.
xcb_extension_t xtestExtension{"XTEST", 0};
constexpr std::uint8_t kFakeInput = 2;
constexpr double kGiveUpMs = 10000.0;
// How often the screen is read for the colour once the dialog is mapped: a look costs the X server a
// request for each point, taken from the time of the program measured.
constexpr long kLookEveryNs = 500000;

struct FakeInputRequest {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint16_t length = 0;
    std::uint8_t type = 0;
    std::uint8_t detail = 0;
    std::uint16_t pad0 = 0;
    std::uint32_t time = 0;  // 0: now
    std::uint32_t root = 0;
    std::uint32_t pad1[2] = {};
    std::int16_t rootX = 0;
    std::int16_t rootY = 0;
    std::uint8_t pad2[7] = {};
    std::uint8_t device = 0;
};
static_assert(sizeof(FakeInputRequest) == 36);

void SendFakeInput(xcb_connection_t* connection, FakeInputRequest& request) {
    iovec parts[4];  // xcb_send_request uses the two before the request's own
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t how{2, &xtestExtension, kFakeInput, 1};  // no reply
    xcb_send_request(connection, 0, parts + 2, &how);
}

struct Colour {
    int r = 0, g = 0, b = 0;
};

struct Point {
    int x = 0, y = 0;
};

class Probe {
public:
    Probe() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) Die("no X display");
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        screen_ = xcb_setup_roots_iterator(setup).data;
        root_ = screen_->root;
        minKeycode_ = setup->min_keycode;
        maxKeycode_ = setup->max_keycode;
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xtestExtension);
        if (!xtest || !xtest->present) Die("the X server has no XTEST extension");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        ReadKeyboard();
        Sync();
    }

    ~Probe() { xcb_disconnect(connection_); }

    void Watch(Colour colour, std::vector<Point> points) {
        colour_ = colour;
        points_ = std::move(points);
    }

    void Key(std::uint32_t keysym) {
        const std::uint8_t keycode = KeycodeOf(keysym);
        if (keycode == 0) {
            std::printf("error no key for keysym 0x%x\n", keysym);
            return;
        }
        Drain();
        const Clock::time_point start = Clock::now();
        FakeInput(XCB_KEY_PRESS, keycode, 0, 0);
        FakeInput(XCB_KEY_RELEASE, keycode, 0, 0);
        xcb_flush(connection_);
        Time(start);
    }

    void Click(int x, int y, std::uint8_t button) {
        FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
        Sync();
        Drain();
        const Clock::time_point start = Clock::now();
        FakeInput(XCB_BUTTON_PRESS, button, 0, 0);
        FakeInput(XCB_BUTTON_RELEASE, button, 0, 0);
        xcb_flush(connection_);
        Time(start);
    }

private:
    [[noreturn]] static void Die(const char* why) {
        std::fprintf(stderr, "dialog_probe: %s\n", why);
        std::exit(1);
    }

    void Sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    void ReadKeyboard() {
        const std::uint8_t count = static_cast<std::uint8_t>(maxKeycode_ - minKeycode_ + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, minKeycode_, count), nullptr);
        if (!reply) Die("no keyboard mapping");
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perKey = reply->keysyms_per_keycode;
        for (int i = 0; i < count * perKey; ++i) {
            const auto keycode = static_cast<std::uint8_t>(minKeycode_ + i / perKey);
            // The lowest keycode that carries the keysym: the keys timed here (F2, a) carry theirs unshifted.
            if (keysyms[i] != 0) keycodes_.push_back({keysyms[i], keycode});
        }
        std::free(reply);
    }

    std::uint8_t KeycodeOf(std::uint32_t keysym) const {
        for (const auto& [sym, code] : keycodes_)
            if (sym == keysym) return code;
        return 0;
    }

    void FakeInput(std::uint8_t type, std::uint8_t detail, int x, int y) {
        FakeInputRequest request;
        request.type = type;
        request.detail = detail;
        request.root = type == XCB_MOTION_NOTIFY ? root_ : 0;
        request.rootX = static_cast<std::int16_t>(x);
        request.rootY = static_cast<std::int16_t>(y);
        SendFakeInput(connection_, request);
    }

    // Events from before the press belong to earlier dialogs.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Which watched points of window's client area show the colour now.
    std::vector<bool> ColouredPoints(xcb_window_t window) {
        std::vector<bool> coloured(points_.size(), false);
        xcb_translate_coordinates_reply_t* where = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        if (!where) return coloured;
        const int left = where->dst_x;
        const int top = where->dst_y;
        std::free(where);
        std::vector<xcb_get_image_cookie_t> cookies;
        for (const Point& point : points_) {
            cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                            static_cast<std::int16_t>(left + point.x),
                                            static_cast<std::int16_t>(top + point.y), 1, 1, ~0u));
        }
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(connection_, cookies[i], nullptr);
            if (!image) continue;
            // A 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte.
            const std::uint8_t* bytes = xcb_get_image_data(image);
            coloured[i] = xcb_get_image_data_length(image) >= 3 && bytes[2] == colour_.r && bytes[1] == colour_.g &&
                          bytes[0] == colour_.b;
            std::free(image);
        }
        return coloured;
    }

    // True once half the points that did not show the colour before show it, or more.
    bool Painted(xcb_window_t window, const std::vector<bool>& before) {
        const std::vector<bool> now = ColouredPoints(window);
        std::size_t fresh = 0;
        std::size_t turned = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (before[i]) continue;
            ++fresh;
            if (now[i]) ++turned;
        }
        return fresh > 0 && 2 * turned >= fresh;
    }

    static double Since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Follows the events after the press: the window the window manager takes in is the dialog; the
    // first frame mapped on the root is its frame. The screen under a window without a background can
    // already show the colour where it opens (the last dialog of that colour stood there, and what lies
    // below drew nothing since): what the dialog's points show as it is taken in, before it can be
    // drawn, is left out.
    void Time(Clock::time_point start) {
        std::optional<double> mapped;
        std::optional<double> painted;
        std::vector<bool> before;
        xcb_window_t dialog = XCB_NONE;
        Clock::time_point looked = start;
        while (!painted) {
            if (Since(start) > kGiveUpMs) {
                std::printf("error no dialog %s within %.0f ms\n", mapped ? "painted" : "mapped", kGiveUpMs);
                std::fflush(stdout);
                return;
            }
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                if (xcb_connection_has_error(connection_)) Die("lost the X display");
                // Asleep until the display has something to say, or the next look at the screen is due
                // (a probe spinning here would take the processor from the program it times).
                pollfd display{xcb_get_file_descriptor(connection_), POLLIN, 0};
                const timespec nap{0, mapped ? kLookEveryNs : 100000000L};
                ppoll(&display, 1, &nap, nullptr);
            } else {
                const std::uint8_t type = event->response_type & 0x7f;
                if (type == XCB_REPARENT_NOTIFY && dialog == XCB_NONE) {
                    const auto* moved = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
                    if (moved->parent != root_ && !moved->override_redirect) {
                        dialog = moved->window;
                        before = ColouredPoints(dialog);
                    }
                } else if (type == XCB_MAP_NOTIFY && !mapped && dialog != XCB_NONE) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (!map->override_redirect && map->window != dialog) mapped = Since(start);
                }
                std::free(event);
                if (mapped && std::count(before.begin(), before.end(), false) < 4) {
                    std::printf("error the colour showed at the watched points before the dialog was drawn\n");
                    std::fflush(stdout);
                    return;
                }
            }
            if (mapped && Clock::now() - looked >= std::chrono::nanoseconds(kLookEveryNs)) {
                looked = Clock::now();
                if (Painted(dialog, before)) painted = Since(start);
            }
        }
        std::printf("%.2f %.2f\n", *mapped, *painted);
        std::fflush(stdout);
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    std::uint8_t minKeycode_ = 0;
    std::uint8_t maxKeycode_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> keycodes_;
    Colour colour_;
    std::vector<Point> points_;
};

}  // namespace

int main() {
    Probe probe;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "watch") {
            Colour colour;
            words >> colour.r >> colour.g >> colour.b;
            std::vector<Point> points;
            std::string pair;
            while (words >> pair) {
                Point point;
                if (std::sscanf(pair.c_str(), "%d,%d", &point.x, &point.y) == 2) points.push_back(point);
            }
            probe.Watch(colour, std::move(points));
            std::printf("ok\n");
            std::fflush(stdout);
        } else if (command == "key") {
            std::string keysym;
            words >> keysym;
            probe.Key(static_cast<std::uint32_t>(std::strtoul(keysym.c_str(), nullptr, 0)));
        } else if (command == "click") {
            int x = 0, y = 0, button = 1;
            words >> x >> y >> button;
            probe.Click(x, y, static_cast<std::uint8_t>(button));
        } else if (!command.empty()) {
            std::printf("error unknown command %s\n", command.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
