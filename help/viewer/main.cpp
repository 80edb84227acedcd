// slidora-help: the game's help viewer.
//
//   slidora-help --serve [--report]            serve the game that started it:
//                                              requests come on standard input
//   slidora-help [--report] FILE [CONTEXT]     show a help file, e.g. to proof it
//
// With --report every step is written to standard output, one line each.

#include "InstallLayout.h"
#include "help/protocol/HelpProtocol.h"
#include "help/viewer/HelpViewer.h"
#include "help/viewer/RequestReader.h"
#include "platform/display/DisplayPlatform.h"
#include "platform/display/ProgramStart.h"
#include "platform/display/WaylandRequests.h"
#include "platform/display/WindowRules.h"
#include "platform/display/X11Frames.h"

#include <QApplication>
#include <QStringList>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

using slidora::help::HelpRequest;
using slidora::help::HelpViewer;
using slidora::help::RequestReader;

struct Options {
    bool serve = false;
    QString file;
    std::optional<std::uint32_t> context;
    bool report = false;
    bool valid = true;
};

Options ReadOptions(const QStringList& arguments) {
    Options options;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--report")) options.report = true;
        else if (argument == QLatin1String("--serve")) options.serve = true;
        else if (argument.startsWith(QLatin1String("--"))) options.valid = false;
        else positional << argument;
    }
    // Either the game's requests or a file, never both.
    if (options.serve != positional.isEmpty() || positional.size() > 2) options.valid = false;
    if (!positional.isEmpty()) options.file = positional[0];
    if (positional.size() == 2) {
        bool ok = false;
        options.context = positional[1].toUInt(&ok);
        options.valid = options.valid && ok;
    }
    return options;
}

void ReportLine(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Serving the game ends when the game goes away (its end of the pipe closes)
// or sends something that is not a request: the viewer then quits.
RequestReader::Ended QuitWhenRequestsEnd(const HelpViewer::Report& report) {
    return [report](RequestReader::End end) {
        if (report)
            report(end == RequestReader::End::Closed ? QStringLiteral("requests ended")
                                                     : QStringLiteral("requests damaged"));
        // Queued: the stream may end before the event loop has started.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
}

}  // namespace

int main(int argc, char** argv) {
    slidora::platform::KeepStandardStreamsOpen();
    if (!slidora::platform::ChooseDisplayPlatform(slidora::install::kHelpViewerName)) return EXIT_FAILURE;
    const auto app = slidora::platform::StartApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slidora Help"));
    // Its windows belong to the game on the desktop (the Wayland application id).
    QGuiApplication::setDesktopFileName(QLatin1String(slidora::install::kAppId));
    slidora::platform::WindowRules::Install();
    const Options options = ReadOptions(QApplication::arguments());
    if (!options.valid) {
        std::fprintf(stderr,
                     "usage: slidora-help --serve [--report]\n"
                     "       slidora-help [--report] FILE [CONTEXT]\n");
        return 2;
    }
    const HelpViewer::Report report = options.report ? HelpViewer::Report(ReportLine) : HelpViewer::Report();
    HelpViewer viewer(report);
    viewer.SetQuitAction([] { QCoreApplication::quit(); });
    // Natively on Wayland the compositor lets the window come forward for
    // the token the game got with the player's press, once: the request
    // being handled holds it.
    std::optional<slidora::platform::WaylandRequests> wayland;
    if (slidora::platform::RunsOnWayland()) wayland.emplace();
    std::string activationToken;
    viewer.SetActivateAction([&wayland, &activationToken](QWidget& window, std::uint32_t userTime) {
        if (!wayland) slidora::platform::ActivateX11Window(window, userTime);
        else if (!activationToken.empty() && window.windowHandle() != nullptr)
            wayland->Activate(*window.windowHandle(), std::exchange(activationToken, {}));
    });
    std::optional<RequestReader> reader;
    if (options.serve) {
        reader.emplace(
            STDIN_FILENO,
            [&viewer, &activationToken](const HelpRequest& request) {
                activationToken = request.activationToken;
                viewer.Handle(request);
                activationToken.clear();
            },
            QuitWhenRequestsEnd(report));
    } else {
        using namespace slidora::help;
        const auto command = options.context ? HELP_CONTEXT : HELP_CONTENTS;
        viewer.Handle({options.file.toLocal8Bit().toStdString(), command, options.context.value_or(0)});
    }
    return QApplication::exec();
}
