/*
 * Builds its toggles once, in the constructor, from the state the holder has at that moment. It
 * follows no later state, so a change shows only in a newly made selector.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_sub_type_selector.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPointer>

namespace brevane {

CheckBillSubTypeSelector::CheckBillSubTypeSelector(CheckBillBloc *bloc, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(WindowHelper::adaptiveSize(8), WindowHelper::adaptiveSize(4),
                            WindowHelper::adaptiveSize(8), WindowHelper::adaptiveSize(4));
    if (!bloc)
        return;
    const CheckBillState &state = bloc->state();
    const bool loaded = holds_alternative<CheckBillPromotionsLoaded>(state) ||
                        holds_alternative<CheckBillPromotionsLoadedHideIndicator>(state);
    const QStringList subTypes = bloc->subTypes();
    // With height 0 the selector takes no room of its own above the tiles, and m_toggles stays
    // null, which toggles() passes on to callers.
    if (!loaded || subTypes.isEmpty() || !bloc->hasSubType()) {
        setFixedHeight(0);
        return;
    }
    // Left empty when nothing was chosen for this category yet, so no sub type is passed as
    // preselected.
    std::optional<QString> chosen;
    if (bloc->selectedSubTypes().contains(bloc->selectedType()))
        chosen = bloc->selectedSubTypes().value(bloc->selectedType());
    QPointer<CheckBillBloc> holder(bloc);
    m_toggles = new SelectOneToggleButton(
        int(subTypes.size()), subTypes,
        [holder](const QString &subType) {
            if (holder)
                holder->add(CheckBillSelectSubTypeRequest{subType});
        },
        subTypes, chosen, this);
    row->addWidget(m_toggles);
    row->addStretch();
}

} // namespace brevane
