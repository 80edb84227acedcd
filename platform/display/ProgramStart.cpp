// The game's and the help viewer's start: standard streams kept open, one line when no display can be opened.
#include "platform/display/ProgramStart.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace slidora::platform {

void KeepStandardStreamsOpen() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", O_RDWR) != fd) return;
}

namespace {

// While the application object is made: the window system's own
// diagnostics are dropped, and its fatal one (no display could be opened,
// no platform plugin works) becomes one line and exit status 1 instead of
// an abort. Every other message goes out as Qt would write it.
void StartingMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool windowSystem = context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtFatalMsg) {
        const QByteArray display =
            qgetenv("WAYLAND_DISPLAY").isEmpty() ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "%s: cannot open the display%s%s\n", program_invocation_short_name,
                     display.isEmpty() ? "" : " ", display.constData());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (windowSystem) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(StartingMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

}  // namespace slidora::platform
