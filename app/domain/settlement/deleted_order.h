#pragma once

#include "app/domain/settlement/deleted_item.h"

namespace brevane::settle_report {

// A deleted order of the shift. Its number is required: a row without it is refused.
struct DeletedOrder : DeletedItem
{
    qint64 orderSequence = 0;

    static DeletedOrder fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const DeletedOrder &other) const;
};

size_t qHash(const DeletedOrder &r, size_t seed = 0);

} // namespace brevane::settle_report
