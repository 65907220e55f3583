#pragma once

namespace brevane {

// The process-wide HTTP settings installed at start-up: every connection of the process checks
// the server's certificate against the system's trusted authorities, so a server whose
// certificate fails the check fails like any other transport error.
class PosHttpOverwrite
{
public:
    static void install();
};

} // namespace brevane
