// A receipt printer on a loopback port for the demo and for trying the terminal by hand: it takes
// raw ESC/POS jobs and saves each job's picture as a PNG in a folder.
//
//   brevane-printer-simulator [--port N] [--out DIR]
//
// Prints "listening on 127.0.0.1:PORT" once it is ready and runs until it is stopped.

#include "tests/support/printer_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevane-printer-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Receipt printer simulator: saves every ESC/POS job as a PNG."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 = any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for the job pictures."),
                                       QStringLiteral("DIR"), QStringLiteral("."));
    parser.addOption(portOption);
    parser.addOption(outOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || port > 65535) {
        err << "invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    brevane::test::PrinterSimulator printer;
    printer.setOutputDir(QDir(parser.value(outOption)).absolutePath());
    if (!printer.start(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QObject::connect(&printer, &brevane::test::PrinterSimulator::jobReceived, &app,
                     [&printer](int index) {
                         const auto job = printer.jobs().at(index);
                         QTextStream out(stdout);
                         out << "job " << index + 1 << ": " << job.rasters.size() << " strips, "
                             << job.image().height() << " rows, " << job.cuts.size() << " cut, "
                             << job.pulses.size() << " drawer pulse" << Qt::endl;
                     });

    // Every job is saved as it arrives, so stopping needs no clean-up.
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    std::signal(SIGINT, [](int) { std::_Exit(0); });

    QTextStream(stdout) << "listening on " << printer.address() << Qt::endl;
    return app.exec();
}
