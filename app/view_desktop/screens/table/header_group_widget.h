#pragma once

#include <QWidget>

namespace brevane {

class AuthorizeWrapper;
class FloorHeaderButton;
class StaffInfoWithTime;
class TableActionButtonBloc;

// The floor's header, left to right: merge, keep, cash drawer and confirm, then the staff
// member above the clock. The buttons follow the latest state of the action-button holder only.
class HeaderGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderGroupWidget(TableActionButtonBloc &actions, QWidget *parent = nullptr);

    FloorHeaderButton *mergeButton() const { return m_merge; }
    FloorHeaderButton *keepButton() const { return m_keep; }
    FloorHeaderButton *confirmButton() const { return m_confirm; }
    AuthorizeWrapper *mergeWrapper() const { return m_mergeWrapper; }
    AuthorizeWrapper *keepWrapper() const { return m_keepWrapper; }
    AuthorizeWrapper *cashDrawerWrapper() const { return m_cashDrawerWrapper; }
    AuthorizeWrapper *confirmWrapper() const { return m_confirmWrapper; }

private:
    void onActionState();

    TableActionButtonBloc &m_actions;
    FloorHeaderButton *m_merge;
    FloorHeaderButton *m_keep;
    FloorHeaderButton *m_confirm;
    AuthorizeWrapper *m_mergeWrapper;
    AuthorizeWrapper *m_keepWrapper;
    AuthorizeWrapper *m_cashDrawerWrapper;
    AuthorizeWrapper *m_confirmWrapper;
    StaffInfoWithTime *m_staff;
};

} // namespace brevane
