#pragma once

class QUrl;

namespace brevane {

// The process-wide HTTP settings installed at start-up: every connection of the process checks
// the server's certificate against the system's trusted authorities, so a server whose
// certificate fails the check fails like any other transport error.
//
// Installing only records the settings. They reach the TLS defaults before the first request of
// the process over TLS (beforeRequest()), or at once when one was made already: touching the TLS
// defaults loads and starts the TLS library, which cost about a tenth of the start-up's CPU time
// and about 5 MiB, and a store server reached over plain HTTP never needs it. (A plain request
// redirected to TLS meets Qt's own default, which verifies the server of a client connection too.)
class PosHttpOverwrite
{
public:
    static void install();
    // Called by the HTTP client before every request it sends to `url`; the settings are applied
    // once, before the first request over TLS after install().
    static void beforeRequest(const QUrl &url);
};

} // namespace brevane
