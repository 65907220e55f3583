#pragma once

#include <QString>

namespace brevane {

// The store and POS codes the requests of this terminal carry: the handheld's stored numbers,
// else those of the configuration file.
struct PosCodes
{
    QString storeCode;
    QString posCode;
};

PosCodes currentPosCodes();

} // namespace brevane
