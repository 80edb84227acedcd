// What the game and its help viewer do before and while Qt starts: standard streams kept open, a display that cannot be
// opened told in one line.
#pragma once

// Header-only: both programs include it whatever libraries they link.

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace slidora::platform {

// A standard stream closed at start would hand its number to the first file
// or connection the program opens: warnings meant for standard error would
// be written into the display's socket, requests read from a file. Call it
// first thing in main, before anything opens a file.
inline void KeepStandardStreamsOpen() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && ::open("/dev/null", O_RDWR) != fd) return;
}

namespace detail {

// While the application object is made: the window system's own
// diagnostics are dropped, and its fatal one (no display could be opened,
// no platform plugin works) becomes one line and exit status 1 instead of
// an abort. Every other message goes out as Qt would write it.
inline void StartingMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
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

}  // namespace detail

// Makes the application object; a display that cannot be opened ends the
// program with one line on standard error and exit status 1.
inline std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(detail::StartingMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

}  // namespace slidora::platform
