// Requests to a Wayland compositor on the toolkit's connection: size states taken back, modal dialogs, activation.
#include "platform/display/WaylandRequests.h"

#include "platform/display/DisplayPlatform.h"

#include "gtk-shell-modal-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <qpa/qplatformnativeinterface.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace slidora::platform {
namespace {

QPlatformNativeInterface* WaylandNative() {
    return RunsOnWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
}

// What the toolkit holds for a window it has made a surface for: the
// surface, or its toplevel role.
void* WindowResource(QWindow& window, const char* name) {
    QPlatformNativeInterface* native = WaylandNative();
    if (native == nullptr || window.handle() == nullptr) return nullptr;
    return native->nativeResourceForWindow(QByteArray(name), &window);
}

wl_display* ToolkitDisplay() {
    QPlatformNativeInterface* native = WaylandNative();
    return native == nullptr ? nullptr : static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
}

// The toolkit's connection while its platform lasts, asked without the
// platform's name: the application clears that before it deletes its
// children (the window rules among them), the platform goes after them.
bool StillConnected(wl_display* display) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr && native->nativeResourceForIntegration("wl_display") == display;
}

}  // namespace

// The globals live on an event queue of their own: the toolkit dispatches
// its queue whenever it likes, this one is dispatched only while a request
// here waits for its answer.
struct WaylandRequests::Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    xdg_activation_v1* activation = nullptr;
    gtk_shell1* shell = nullptr;

    Globals() = default;
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    ~Globals() {
        // The proxies belong to the toolkit's connection: once the toolkit
        // has closed it there is nothing left to release.
        if (display == nullptr || !StillConnected(display)) return;
        if (activation != nullptr) xdg_activation_v1_destroy(activation);
        if (shell != nullptr) gtk_shell1_destroy(shell);
        wl_event_queue_destroy(queue);
    }

    static void Announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t /*version*/) {
        auto& globals = *static_cast<Globals*>(data);
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && globals.activation == nullptr) {
            globals.activation =
                static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        } else if (std::strcmp(interface, gtk_shell1_interface.name) == 0 && globals.shell == nullptr) {
            globals.shell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
        }
    }
    static void Withdrawn(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
    static constexpr wl_registry_listener kRegistryListener{&Announced, &Withdrawn};

    void Bind(wl_display* toolkitDisplay) {
        display = toolkitDisplay;
        queue = wl_display_create_queue(display);
        // The registry is made on this queue from the start: the toolkit's
        // thread reads the connection and would file the announcements
        // under the toolkit's queue otherwise.
        auto* onQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(onQueue), queue);
        wl_registry* registry = wl_display_get_registry(onQueue);
        wl_proxy_wrapper_destroy(onQueue);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
    }
};

WaylandRequests::WaylandRequests() = default;

WaylandRequests::~WaylandRequests() = default;

WaylandRequests::Globals& WaylandRequests::Bound() {
    if (globals_ == nullptr) {
        globals_ = std::make_unique<Globals>();
        if (wl_display* display = ToolkitDisplay()) globals_->Bind(display);
    }
    return *globals_;
}

// No flush here: the withdrawal must leave in the same write as the request
// it takes back, which the toolkit flushes when its event loop next turns.
void WaylandRequests::WithdrawSizeStates(QWindow& window, Qt::WindowStates states) {
    auto* toplevel = static_cast<xdg_toplevel*>(WindowResource(window, "xdg_toplevel"));
    if (toplevel == nullptr) return;
    if (states & Qt::WindowMaximized) xdg_toplevel_unset_maximized(toplevel);
    if (states & Qt::WindowFullScreen) xdg_toplevel_unset_fullscreen(toplevel);
}

void WaylandRequests::MarkModal(QWindow& window) {
    auto* surface = static_cast<wl_surface*>(WindowResource(window, "surface"));
    if (surface == nullptr) return;
    const Globals& globals = Bound();
    if (globals.shell == nullptr) return;
    gtk_surface1* marked = gtk_shell1_get_gtk_surface(globals.shell, surface);
    gtk_surface1_set_modal(marked);
    // The compositor keeps the mark with the surface; nothing more is asked
    // of the object here.
    gtk_surface1_destroy(marked);
}

namespace {

struct TokenReply {
    bool done = false;
    std::string token;

    static void Done(void* data, xdg_activation_token_v1* /*token*/, const char* token) {
        auto& reply = *static_cast<TokenReply*>(data);
        reply.done = true;
        reply.token = token;
    }
    static constexpr xdg_activation_token_v1_listener kListener{&Done};
};

}  // namespace

// The compositor judges the token by the input it names: the serial of the
// player's last key or button, on the surface that had the keyboard. mutter
// honours the token only when they match its own record of that input.
std::string WaylandRequests::ActivationToken() {
    QWindow* focused = QGuiApplication::focusWindow();
    auto* surface = focused == nullptr ? nullptr : static_cast<wl_surface*>(WindowResource(*focused, "surface"));
    if (surface == nullptr) return {};
    const Globals& globals = Bound();
    if (globals.activation == nullptr) return {};
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* seat = static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat"));
    const auto serial =
        static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));

    TokenReply reply;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(globals.activation);
    xdg_activation_token_v1_add_listener(token, &TokenReply::kListener, &reply);
    if (seat != nullptr && serial != 0) xdg_activation_token_v1_set_serial(token, serial, seat);
    xdg_activation_token_v1_set_surface(token, surface);
    if (const QByteArray appId = QGuiApplication::desktopFileName().toUtf8(); !appId.isEmpty())
        xdg_activation_token_v1_set_app_id(token, appId.constData());
    xdg_activation_token_v1_commit(token);
    // The answer comes before the reply to the round trip's own request.
    wl_display_roundtrip_queue(globals.display, globals.queue);
    xdg_activation_token_v1_destroy(token);
    return reply.done ? reply.token : std::string();
}

bool WaylandRequests::Activate(QWindow& window, const std::string& token) {
    auto* surface = static_cast<wl_surface*>(WindowResource(window, "surface"));
    if (surface == nullptr || token.empty()) return false;
    const Globals& globals = Bound();
    if (globals.activation == nullptr) return false;
    xdg_activation_v1_activate(globals.activation, token.c_str(), surface);
    wl_display_flush(globals.display);
    return true;
}

}  // namespace slidora::platform
