#pragma once

namespace brevane {

// The process-wide HTTP settings installed at start-up: every connection of the process checks
// the server's certificate against the system's trusted authorities, so a server whose
// certificate fails the check fails like any other transport error.
//
// Installing only records the settings. They reach the TLS defaults when the first HTTP client
// of the process is made (applyToClients()), before its first request, or at once when one was
// made already: touching the TLS defaults loads and starts the TLS library, which cost about a
// tenth of the start-up's CPU time and is not needed before the first request.
class PosHttpOverwrite
{
public:
    static void install();
    // Called by every HTTP client of the process when it is made; the settings are applied once,
    // by the first call after install().
    static void applyToClients();
};

} // namespace brevane
