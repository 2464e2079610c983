// tovsim: runs the service simulator until it is killed (SIGINT or SIGTERM), for the
// demo and for trying the module by hand. Prints the port it listens on.
#include "sim/Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char** argv)
{
    // Block the stop signals before any thread starts (Qt's included), so that only
    // sigwait sees them.
    sigset_t stopSignals;
    // The mask set on the main thread is inherited by every thread created after it, so the
    // server's threads never take these signals either.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The application object gives Qt its plug-in paths (the JPEG writer is a plug-in).
    QCoreApplication app(argc, argv);
    // TOV_VERSION is a string macro, used both for the version option and for the version line
    // printed below.
    QCoreApplication::setApplicationVersion(QStringLiteral(TOV_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shopping service simulator on 127.0.0.1"));
    // Both option objects are kept so that isSet can test them after parsing.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // The default 0 asks the simulator to pick any free port.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption pathOption(QStringLiteral("path"), QStringLiteral("Path of the search endpoint."),
                                        QStringLiteral("PATH"), QStringLiteral("/services/rest"));
    const QCommandLineOption developerOption(QStringLiteral("developer"),
                                             QStringLiteral("Another accepted developer ID (repeatable)."),
                                             QStringLiteral("ID"));
    const QCommandLineOption affiliateOption(QStringLiteral("affiliate"),
                                             QStringLiteral("Another accepted affiliate ID (repeatable)."),
                                             QStringLiteral("ID"));
    const QCommandLineOption compactOption(QStringLiteral("compact"), QStringLiteral("Write answers on one line."));
    parser.addOptions({portOption, pathOption, developerOption, affiliateOption, compactOption});
    // A bad option is one line and status 2, as a bad port is.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "tovsim: %s (see tovsim --help)\n", qPrintable(parser.errorText()));
        return 2;
    }
    // Stray positional arguments are treated as errors rather than ignored.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tovsim: unexpected argument %s (see tovsim --help)\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }
    // Help and version are honoured only once the arguments have parsed cleanly.
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("tovsim %s\n", TOV_VERSION);
        return 0;
    }

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    // toInt sets ok to false for text such as "80x" or an empty value; the range check keeps the
    // port within 0 to 65535.
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "tovsim: bad port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    sim::SimulatorOptions options;
    options.port = port;
    options.apiPath = parser.value(pathOption).toStdString();
    options.prettyPrint = !parser.isSet(compactOption);
    // Repeated options append to the default identifiers in SimulatorOptions rather than replacing
    // them.
    for (const QString& id : parser.values(developerOption))
        options.developerIds.push_back(id.toStdString());
    for (const QString& id : parser.values(affiliateOption))
        options.affiliateIds.push_back(id.toStdString());

    sim::Simulator simulator(options);
    // A failed start exits with status 1, kept apart from status 2 for bad arguments; the message
    // shows the requested port, which may be 0.
    if (!simulator.start()) {
        std::fprintf(stderr, "tovsim: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // port() reports the port actually bound, which is the only way to learn it when 0 was
    // requested.
    std::printf("port: %d\n", simulator.port());
    std::printf("api: %s\n", simulator.apiUrl().c_str());
    // Lists the defaults too, since the loops above appended to them.
    for (const std::string& id : options.developerIds)
        std::printf("developerId: %s\n", id.c_str());
    for (const std::string& id : options.affiliateIds)
        std::printf("affiliateId: %s\n", id.c_str());
    // stdout is fully buffered when it is not a terminal, so this flush lets a reader on a pipe
    // see these lines while the process keeps running.
    std::fflush(stdout);

    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives; the signal number stored in received is not used.
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
