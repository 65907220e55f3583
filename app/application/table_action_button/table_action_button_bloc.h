#pragma once

#include "app/application/table_action_button/table_action_button_event.h"
#include "app/application/table_action_button/table_action_button_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The two selection modes of the floor's header, merge and keep, independent of each other, and
// the announcement that another page opened or closed over the floor. It makes no request; the
// floor turns its states into floor events.
class TableActionButtonBloc : public Bloc<TableActionButtonEvent, TableActionButtonState>
{
public:
    explicit TableActionButtonBloc(QObject *parent = nullptr);

    bool isMergeMode() const { return m_merge; }
    bool isKeepMode() const { return m_keep; }

private:
    bool m_merge = false;
    bool m_keep = false;
};

} // namespace brevane
