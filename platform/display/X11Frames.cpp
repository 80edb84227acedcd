// Frame extents and window activation through the X server, on the connection Qt has opened.
#include "platform/display/X11Frames.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace slidora::platform {
namespace {

xcb_connection_t* Connection() {
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms the game uses, interned once for the program's X server: they
// keep their numbers for as long as the server runs.
struct Atoms {
    xcb_atom_t frameExtents;
    xcb_atom_t requestFrameExtents;
    xcb_atom_t wmState;
    xcb_atom_t fullScreen;
    xcb_atom_t maximizedVert;
    xcb_atom_t maximizedHorz;
    xcb_atom_t userTime;
    xcb_atom_t activeWindow;
};

Atoms InternAtoms(xcb_connection_t* connection) {
    constexpr std::array<std::string_view, 8> kNames = {
        "_NET_FRAME_EXTENTS",           "_NET_REQUEST_FRAME_EXTENTS",   "_NET_WM_STATE",     "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW"};
    // All the requests first, then the replies: one round trip to the server.
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kNames[i].size()), kNames[i].data());
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7]};
}

// A program talks to one X server, through the connection Qt opened.
const Atoms& KnownAtoms(xcb_connection_t* connection) {
    static const Atoms atoms = InternAtoms(connection);
    return atoms;
}

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply Cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                        std::uint32_t count) {
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, count);
    return PropertyReply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window) {
    const PropertyReply reply =
        Cardinals(connection, window, KnownAtoms(connection).frameExtents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

void SendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

std::uint8_t EventType(const xcb_generic_event_t& event) {
    constexpr std::uint8_t kSentBit = 0x80;
    return event.response_type & ~kSentBit;
}

// What an event from the X server tells of which window, if anything a
// watcher reports.
std::optional<std::pair<X11WindowNews, xcb_window_t>> News(const xcb_generic_event_t& event) {
    switch (EventType(event)) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            const Atoms& atoms = KnownAtoms(Connection());
            if (notify.atom != atoms.frameExtents && notify.atom != atoms.wmState) return std::nullopt;
            return std::pair{X11WindowNews::FrameOrState, notify.window};
        }
        case XCB_FOCUS_IN: {
            const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
            if (focus.detail == XCB_NOTIFY_DETAIL_POINTER) return std::nullopt;
            return std::pair{X11WindowNews::FocusOrPress, focus.event};
        }
        case XCB_BUTTON_PRESS:
            return std::pair{X11WindowNews::FocusOrPress,
                             reinterpret_cast<const xcb_button_press_event_t&>(event).event};
        default: return std::nullopt;
    }
}

}  // namespace

bool RunsOnX11() { return Connection() != nullptr; }

std::optional<QMargins> X11FrameExtents(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    return ReadExtents(connection, static_cast<xcb_window_t>(window.winId()));
}

bool X11HeldSized(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
    constexpr std::uint32_t kMaxStates = 32;
    const Atoms& atoms = KnownAtoms(connection);
    const PropertyReply reply =
        Cardinals(connection, static_cast<xcb_window_t>(window.winId()), atoms.wmState, XCB_ATOM_ATOM, kMaxStates);
    if (!reply || reply->format != 32) return false;
    const std::array<xcb_atom_t, 3> sized = {atoms.fullScreen, atoms.maximizedVert, atoms.maximizedHorz};
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find_first_of(states, states + count, sized.begin(), sized.end()) != states + count;
}

void RequestX11FrameExtents(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
    SendToRoot(connection, static_cast<xcb_window_t>(window.winId()), KnownAtoms(connection).requestFrameExtents, {});
}

bool ActivateX11Window(const QWidget& window, std::uint32_t userTime) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
    constexpr std::uint32_t kFromApplication = 1;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The window's own last input time is the player's request too: a window
    // manager compares it with that of the window that has the focus.
    const Atoms& atoms = KnownAtoms(connection);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.userTime, XCB_ATOM_CARDINAL, 32, 1, &userTime);
    SendToRoot(connection, id, atoms.activeWindow, {kFromApplication, userTime, 0, 0, 0});
    return true;
}

X11WindowWatcher::X11WindowWatcher(X11WindowNews news, std::function<void(quintptr)> told)
    : news_(news), told_(std::move(told)) {
    if (xcb_connection_t* connection = Connection()) {
        KnownAtoms(connection);  // now, rather than on the first event
        qApp->installNativeEventFilter(this);
    }
}

X11WindowWatcher::~X11WindowWatcher() {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool X11WindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") return false;
    if (const auto told = News(*static_cast<const xcb_generic_event_t*>(message)); told && told->first == news_)
        told_(told->second);
    return false;
}

}  // namespace slidora::platform
