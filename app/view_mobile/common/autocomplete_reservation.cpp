/*
 * Fits the generic type-ahead field to reservations and feeds it from a bloc. reservationOptions()
 * hands the base class the matching, order, row layout and pick callback, and follow() replaces
 * the suggestion list at each change to a loaded state. updateSuggestions() filters again by the
 * current text, so an open card changes with the list. Other states leave the last list in place.
 */
#include "app/view_mobile/common/autocomplete_reservation.h"

#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

AutoCompleteTextField<Reservation>::Options
reservationOptions(std::function<void(const Reservation &)> onSelected)
{
    AutoCompleteTextField<Reservation>::Options options;
    options.hint = brevane::tr(QStringLiteral("placeholder.searchReservation")) + QLatin1Char(':');
    options.trailingIcon =
        VectorIcon::icon(VectorIconKind::Search, QColor(CommonColor::kTextColor));
    options.itemFilter = [](const Reservation &reservation, const QString &text) {
        // filterByText() is handed the typed text in lower case, so capitals in the input make no
        // difference to it.
        return reservation.filterByText(text.toLower());
    };
    options.itemSorter = [](const Reservation &a, const Reservation &b) {
        // A plain text comparison of the two start values; a negative result puts `a` first. Equal
        // starts keep the order of the loaded list, because the base class sorts stably.
        return QString::compare(a.startAt, b.startAt);
    };
    options.itemBuilder = [](const Reservation &reservation, QWidget *parent) {
        auto *box = new QWidget(parent);
        auto *layout = new QVBoxLayout(box);
        // There is no bottom margin, so the line added last sits on the row's lower edge and
        // separates it from the next.
        layout->setContentsMargins(8, 6, 8, 0);
        layout->setSpacing(2);
        layout->addWidget(NotoSansText::createNormalText(reservation.getPhoneNumber() +
                                                             QStringLiteral(" - ") +
                                                             reservation.getFullNameCustomer(),
                                                         14));
        layout->addWidget(NotoSansText::createNormalText(
            reservation.getTableNames() + QStringLiteral(" - ") + reservation.getStartTime(), 14));
        layout->addSpacing(4);
        layout->addWidget(lineBorderCommon(box));
        return box;
    };
    options.itemSubmitted = std::move(onSelected);
    options.suggestionsAmount = 5;
    return options;
}

} // namespace

AutocompleteReservation::AutocompleteReservation(
    TablecheckBloc &tablecheck, std::function<void(const Reservation &)> onSelected,
    QWidget *parent)
    : AutoCompleteTextField<Reservation>(reservationOptions(std::move(onSelected)), parent)
{
    setObjectName(QStringLiteral("autocompleteReservation"));
    follow(tablecheck);
}

void AutocompleteReservation::follow(TablecheckBloc &tablecheck)
{
    // The raw bloc pointer is good inside the handler, since the signal comes from that same bloc.
    // The connection ends when either the bloc or this field is destroyed.
    connect(&tablecheck, &BlocBase::stateChanged, this, [this, bloc = &tablecheck] {
        if (const auto *loaded = get_if<STablecheckLoaded>(&bloc->state()))
            updateSuggestions(loaded->reservations);
    });
}

} // namespace brevane::mobile
