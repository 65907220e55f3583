#pragma once

#include <QString>

namespace brevane {

// How the connector reaches a printer: over the network (raw TCP) or as a printer installed in
// the operating system, by name.
enum class PrinterKind { Network, Local };

// The target the connector sends a job to.
struct PrinterModel
{
    int id = 0;      // not used by the terminal
    QString name;    // the installed printer's name (type "1")
    QString address; // the network printer's address (type "0")
    PrinterKind kind = PrinterKind::Network;

    bool operator==(const PrinterModel &) const = default;
};

// The configured printer: its type ("0" network, "1" installed in the operating system, "3"
// cloud printing, which cannot be printed to) and its address or name.
struct PrinterSettings
{
    QString type;
    QString information;

    bool operator==(const PrinterSettings &) const = default;
};

} // namespace brevane
