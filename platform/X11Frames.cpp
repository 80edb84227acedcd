// Frame extents and window activation through the X server, on the connection Qt has opened.
#include "platform/X11Frames.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace slidora::platform {
namespace {

constexpr int kPollMs = 5;

xcb_connection_t* Connection() {
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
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

// The window manager names the requests it answers in _NET_SUPPORTED.
bool Supports(xcb_connection_t* connection, xcb_atom_t request) {
    constexpr std::uint32_t kMaxAtoms = 1024;
    const PropertyReply reply =
        Cardinals(connection, Root(connection), Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, kMaxAtoms);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window) {
    const PropertyReply reply =
        Cardinals(connection, window, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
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
    const PropertyReply reply = Cardinals(connection, static_cast<xcb_window_t>(window.winId()),
                                          Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, kMaxStates);
    if (!reply || reply->format != 32) return false;
    const std::array<xcb_atom_t, 3> sized = {Atom(connection, "_NET_WM_STATE_FULLSCREEN"),
                                             Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                             Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find_first_of(states, states + count, sized.begin(), sized.end()) != states + count;
}

std::optional<QMargins> RequestX11FrameExtents(const QWidget& window, int waitMs) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return std::nullopt;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!Supports(connection, request)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    SendToRoot(connection, id, request, {});
    const QDeadlineTimer deadline(waitMs);
    while (true) {
        if (auto extents = ReadExtents(connection, id)) return extents;
        if (deadline.hasExpired()) return std::nullopt;
        QThread::msleep(kPollMs);
    }
}

bool ActivateX11Window(const QWidget& window, std::uint32_t userTime) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
    constexpr std::uint32_t kFromApplication = 1;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The window's own last input time is the player's request too: a window
    // manager compares it with that of the window that has the focus.
    const xcb_atom_t userTimeAtom = Atom(connection, "_NET_WM_USER_TIME");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, userTimeAtom, XCB_ATOM_CARDINAL, 32, 1, &userTime);
    SendToRoot(connection, id, Atom(connection, "_NET_ACTIVE_WINDOW"), {kFromApplication, userTime, 0, 0, 0});
    return true;
}

FrameExtentsWatcher::FrameExtentsWatcher(std::function<void(quintptr)> changed) : changed_(std::move(changed)) {
    if (xcb_connection_t* connection = Connection()) {
        extentsAtom_ = Atom(connection, "_NET_FRAME_EXTENTS");
        stateAtom_ = Atom(connection, "_NET_WM_STATE");
        qApp->installNativeEventFilter(this);
    }
}

FrameExtentsWatcher::~FrameExtentsWatcher() {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool FrameExtentsWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (EventType(*event) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == extentsAtom_ || notify->atom == stateAtom_) changed_(notify->window);
    return false;
}

FocusAndPressWatcher::FocusAndPressWatcher(std::function<void(quintptr)> touched) : touched_(std::move(touched)) {
    if (Connection() != nullptr) qApp->installNativeEventFilter(this);
}

FocusAndPressWatcher::~FocusAndPressWatcher() {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool FocusAndPressWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (EventType(*event)) {
        case XCB_FOCUS_IN: {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (focus->detail != XCB_NOTIFY_DETAIL_POINTER) touched_(focus->event);
            break;
        }
        case XCB_BUTTON_PRESS: touched_(reinterpret_cast<const xcb_button_press_event_t*>(event)->event); break;
        default: break;
    }
    return false;
}

}  // namespace slidora::platform
