#pragma once

#include <QString>

namespace brevane {

// Identifiers that the terminal makes itself for lines it creates (handheld lines, lines made
// from recommended products). They are time-based (version 1) so the server can order them.
class Uuid
{
public:
    // A new version-1 UUID in its 36-character lower-case text form
    // ("xxxxxxxx-xxxx-1xxx-yxxx-xxxxxxxxxxxx").
    static QString timeBased();
};

} // namespace brevane
