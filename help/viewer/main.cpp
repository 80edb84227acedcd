// slidora-help: the game's help viewer.
//
//   slidora-help --connect SERVER [--report]   serve the game that started it
//   slidora-help [--report] FILE [CONTEXT]     show a help file, e.g. to proof it
//
// With --report every step is written to standard output, one line each.

#include "help/viewer/HelpViewer.h"
#include "platform/HelpProtocol.h"

#include <QApplication>
#include <QLocalSocket>
#include <QStringList>

#include <cstdio>

namespace {

using slidora::helpviewer::HelpViewer;
using slidora::platform::HelpRequest;

struct Options {
    QString server;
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
        else if (argument == QLatin1String("--connect") && i + 1 < arguments.size()) options.server = arguments[++i];
        else if (argument.startsWith(QLatin1String("--"))) options.valid = false;
        else positional << argument;
    }
    if (options.server.isEmpty() == positional.isEmpty() || positional.size() > 2) options.valid = false;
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

// Reads the game's requests until the game goes away, then quits.
void ServeGame(const QString& server, HelpViewer& viewer, QLocalSocket& socket) {
    auto decoder = std::make_shared<slidora::platform::HelpRequestDecoder>();
    QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&viewer, &socket, decoder] {
        std::vector<HelpRequest> requests;
        const bool sound = decoder->Feed(socket.readAll(), requests);
        for (const auto& request : requests) viewer.Handle(request);
        if (!sound) socket.abort();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    socket.connectToServer(server);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slidora Help"));
    const Options options = ReadOptions(QApplication::arguments());
    if (!options.valid) {
        std::fprintf(stderr, "usage: slidora-help --connect SERVER [--report]\n"
                             "       slidora-help [--report] FILE [CONTEXT]\n");
        return 2;
    }
    HelpViewer viewer(options.report ? HelpViewer::Report(ReportLine) : HelpViewer::Report());
    viewer.SetQuitAction([] { QCoreApplication::quit(); });
    QLocalSocket socket;
    if (!options.server.isEmpty()) {
        ServeGame(options.server, viewer, socket);
    } else {
        using namespace slidora::platform;
        const auto command = options.context ? HELP_CONTEXT : HELP_CONTENTS;
        viewer.Handle({0, options.file.toLocal8Bit().toStdString(), command, options.context.value_or(0)});
    }
    return QApplication::exec();
}
