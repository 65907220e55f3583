#pragma once

#include "app/application/time_table/time_table_bloc.h"
#include "app/bloc/bloc.h"
#include "app/view_desktop/screens/settle_pos_screen/settle_pos_screen.h"

#include <QPointer>

class QDialog;

namespace brevane {

// The daily report screen ("/daily-report-route"): the day so far, as a whole or for one time
// slot of the store, counted and reviewed like a settle, then reported to the server and
// printed without closing the shift. The slot is chosen first, in a dialog of the store's
// closing slots ("Z"), the whole day and the way out.
class DailyReportScreen : public SettlePosScreen
{
    Q_OBJECT
public:
    explicit DailyReportScreen(QWidget *parent = nullptr);
    ~DailyReportScreen() override;

    QDialog *slotDialog() const { return m_dialog; }
    // What a button of the slot dialog does ("timeNo" + timeno, "timeNoTotal", "exit").
    void onSlotChosen(std::optional<TimeTable> slot);
    void onExit();

private:
    void onTimeTable();
    QCoro::Task<> reportSlot(std::optional<TimeTable> slot);

    BlocPtr<TimeTableBloc> m_timeTable;
    QPointer<QDialog> m_dialog;
    bool m_slotChosen = false;
};

} // namespace brevane
