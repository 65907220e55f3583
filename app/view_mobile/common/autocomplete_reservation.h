#pragma once

#include "app/domain/reservation/reservation.h"
#include "app/view_mobile/common/auto_complete_text_field.h"

#include <functional>

namespace brevane {
class TablecheckBloc;
}

namespace brevane::mobile {

// The reservation search of the handheld: a type-ahead field over the reservations that the
// screen's reservation holder last loaded. A reservation matches by a table name, a name or a
// phone number of its main customer; the earliest start comes first; at most 5 show.
class AutocompleteReservation : public AutoCompleteTextField<Reservation>
{
public:
    AutocompleteReservation(TablecheckBloc &tablecheck,
                            std::function<void(const Reservation &)> onSelected,
                            QWidget *parent = nullptr);

private:
    void follow(TablecheckBloc &tablecheck);
};

} // namespace brevane::mobile
