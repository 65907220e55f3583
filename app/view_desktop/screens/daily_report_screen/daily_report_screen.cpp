/*
 * Runs the settle screen in its daily report mode with a choice of time slot in front. The
 * constructor asks for the time tables; once they are loaded, a dialog of buttons is built, and a
 * tap either hands a slot, or no slot for the whole day, to chooseSlot or leaves the screen.
 * m_dialog and m_slotChosen together keep the dialog from being built again and a second choice
 * from being started.
 */
#include "app/view_desktop/screens/daily_report_screen/daily_report_screen.h"

#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/top/pos_control_button.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QDialog>
#include <QVBoxLayout>

namespace brevane {

namespace {

const RouteRegistration dailyReportRoute(Routes::dailyReport, [](const RouteSettings &) {
    return new DailyReportScreen;
});

SettleScreenMode dailyReportMode()
{
    SettleScreenMode mode;
    mode.dailyReport = true;
    return mode;
}

} // namespace

DailyReportScreen::DailyReportScreen(QWidget *parent)
    : SettlePosScreen(dailyReportMode(), parent), m_timeTable(makeBloc<TimeTableBloc>())
{
    setObjectName(QStringLiteral("DailyReportScreen"));
    // Connected before the load is requested, so the loaded state cannot be missed.
    connect(m_timeTable.get(), &BlocBase::stateChanged, this, &DailyReportScreen::onTimeTable);
    m_timeTable->add(LoadTimeTableEvent{});
}

DailyReportScreen::~DailyReportScreen()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

void DailyReportScreen::onTimeTable()
{
    const auto *loaded = get_if<LoadedTimeTableState>(&m_timeTable->state());
    // Time tables may be announced again. m_dialog covers the time the dialog is open and
    // m_slotChosen the time after a choice has closed it.
    if (!loaded || m_dialog || m_slotChosen)
        return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("timeSlotContent"));
    content->setMinimumWidth(WindowHelper::adaptiveSize(420));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(WindowHelper::adaptiveSize(12));
    column->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.timeSlotDialog")), WindowHelper::adaptiveSizePro(20),
        {.textAlign = Qt::AlignHCenter}));
    // The buttons connect with the screen as receiver: a tap after it is gone reaches nothing.
    const auto addButton = [&](const QString &key, const QString &label, auto action) {
        auto *button = new PosControlButton(label, false);
        button->setObjectName(key);
        connect(button, &QAbstractButton::clicked, this, action);
        column->addWidget(button);
    };
    for (const TimeTable &slot : loaded->timeTables) {
        // If no slot passes this test, the dialog still offers the total and the exit.
        if (slot.timekbn != QLatin1String("Z"))
            continue;
        // The slot is captured by value, because the state it comes from can be replaced before
        // the tap.
        addButton(QStringLiteral("timeNo") + slot.timeno, slot.timenm,
                  [this, slot] { onSlotChosen(slot); });
    }
    addButton(QStringLiteral("timeNoTotal"), brevane::tr(QStringLiteral("action.total")),
              [this] { onSlotChosen(std::nullopt); });
    addButton(QStringLiteral("exit"), brevane::tr(QStringLiteral("action.exit")),
              [this] { onExit(); });
    // Only its buttons close it: a tap beside it does nothing.
    m_dialog = DialogService::showDialogWithoutButtons(content, this);
}

void DailyReportScreen::onSlotChosen(std::optional<TimeTable> slot)
{
    // The dialog stays open while the chosen slot loads, so its buttons can be tapped again; the
    // first choice wins.
    if (m_slotChosen)
        return;
    m_slotChosen = true;
    keepWhileAlive(this, reportSlot(std::move(slot)));
}

QCoro::Task<> DailyReportScreen::reportSlot(std::optional<TimeTable> slot)
{
    // The screen can be destroyed while chooseSlot is awaited, so self is tested before m_dialog
    // is read.
    QPointer<DailyReportScreen> self(this);
    co_await chooseSlot(std::move(slot));
    // The dialog stays until the slot's movements are in.
    if (self && self->m_dialog)
        self->m_dialog->close();
}

void DailyReportScreen::onExit()
{
    if (m_dialog)
        m_dialog->close();
    close(QVariant());
}

} // namespace brevane
