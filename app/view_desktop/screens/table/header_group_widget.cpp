/*
 * Lays out the floor's action buttons and keeps their look in step with the action-button bloc. A
 * tap passes through its authorization wrapper and only adds an event; no button changes its own
 * look. The bloc's next state comes back through one slot, which sets the merge, keep and confirm
 * buttons together. The cash drawer stands apart: it has no mode and talks to the application's
 * POS bloc.
 */
#include "app/view_desktop/screens/table/header_group_widget.h"

#include "app/application/pos/pos_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/table/floor_header_button.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>

namespace brevane {

HeaderGroupWidget::HeaderGroupWidget(TableActionButtonBloc &actions, QWidget *parent)
    : QWidget(parent), m_actions(actions)
{
    setObjectName(QStringLiteral("floorHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WindowHelper::adaptiveSize(8));

    // The namespace is spelled out because a plain tr() inside a QWidget would find QObject::tr()
    // and not the application's translator.
    m_merge = new FloorHeaderButton(QStringLiteral("merge.png"),
                                    brevane::tr(QStringLiteral("action.merge")), 150);
    m_mergeWrapper = new AuthorizeWrapper(
        m_merge, ScreenRoleRequiredName::mergeTable,
        AuthorizeWrapper::Options::tap([this] { m_actions.add(MergeButtonPress{}); }));
    m_keep = new FloorHeaderButton(QStringLiteral("reserve.png"),
                                   brevane::tr(QStringLiteral("action.reverse")), 150);
    m_keepWrapper = new AuthorizeWrapper(
        m_keep, ScreenRoleRequiredName::reserveTable,
        AuthorizeWrapper::Options::tap([this] { m_actions.add(KeepButtonPress{}); }));
    auto *drawer = new FloorHeaderButton(QStringLiteral("tip.png"),
                                         brevane::tr(QStringLiteral("action.drawer")), 150);
    // Its button stays local because no state ever changes its look; only the wrapper is kept, for
    // the accessor.
    m_cashDrawerWrapper = new AuthorizeWrapper(
        drawer, ScreenRoleRequiredName::openCashDrawer, AuthorizeWrapper::Options::tap([] {
            App::instance().posBloc().add(OpenCashDrawerRequest{});
        }));
    m_confirm = new FloorHeaderButton(QStringLiteral("uncheck.png"),
                                      brevane::tr(QStringLiteral("action.ok")), 130);
    m_confirm->setIcons(QStringLiteral("uncheck.png"), QStringLiteral("check.png"));
    // Inactive, the confirm button takes no tap at all (no password is asked for).
    m_confirmWrapper =
        new AuthorizeWrapper(m_confirm, ScreenRoleRequiredName::orderTable,
                             AuthorizeWrapper::Options::tap(
                                 [this] { m_actions.add(ConfirmTableMergeRequest{}); }, true));
    for (AuthorizeWrapper *w :
         {m_mergeWrapper, m_keepWrapper, m_cashDrawerWrapper, m_confirmWrapper})
        row->addWidget(w);
    row->addStretch();
    m_staff = new StaffInfoWithTime({});
    row->addWidget(m_staff);
    row->addSpacing(WindowHelper::adaptiveSize(50));

    // The call after the connection applies the current state, so confirm starts out disabled
    // unless a mode is already on.
    connect(&m_actions, &BlocBase::stateChanged, this, &HeaderGroupWidget::onActionState);
    onActionState();
}

// The look is worked out from the whole state, so any state other than the two pressed ones clears
// all three buttons. In KeepButtonPressed, for example, merge goes inactive, keep and confirm go
// active, and setDisable(false) lets confirm take taps. The confirm button and its wrapper must
// change together, or its icon would contradict what a tap does.
void HeaderGroupWidget::onActionState()
{
    const auto &state = m_actions.state();
    const bool merge = holds_alternative<MergeButtonPressed>(state);
    const bool keep = holds_alternative<KeepButtonPressed>(state);
    m_merge->setActive(merge);
    m_keep->setActive(keep);
    m_confirm->setActive(merge || keep);
    m_confirmWrapper->setDisable(!(merge || keep));
}

} // namespace brevane
