#pragma once

#include <QtGlobal>

#include <fstream>
#include <string>

namespace brevane::test {

// The process's resident memory in kilobytes, from /proc/self/status (0 where there is none).
inline qint64 residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            qint64 kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace brevane::test
