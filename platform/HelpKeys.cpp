// F1 in the game's windows: the shortcut that asks for each window's own help topic.
#include "platform/HelpKeys.h"

#include "platform/HelpBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace slidora::platform {

void InstallHelpContext(QWidget& window, std::int32_t contextId, HelpBridge& bridge) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window, contextId, &bridge] {
        // The window the key was pressed in names itself as the owner.
        const auto owner = static_cast<std::uint32_t>(window.window()->winId());
        bridge.WinHelpA(owner, bridge.HelpFile(), help::HELP_CONTEXT, static_cast<std::uint32_t>(contextId));
    });
}

void PostHelpKey() {
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

}  // namespace slidora::platform
