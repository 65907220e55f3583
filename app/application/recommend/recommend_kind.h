#pragma once

namespace brevane::recommend {

// The recommendation holders come in twins that differ only in their names and in whose
// products they load: the store's general recommendations, or those of one customer.
struct General
{
};
struct ForCustomer
{
};

} // namespace brevane::recommend
