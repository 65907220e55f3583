#pragma once

#include "app/application/reservation_list_filter/reservation_list_filter_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/reservation/reservation.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

class AppBar;

namespace reservation_screen {

// One reservation: the status marker and the table names on the left, the customer, the time
// and the party on the right, every text in the status colour; a tap opens its order.
class ReservationRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 66;

    ReservationRow(Reservation reservation, QWidget *parent = nullptr);

    const Reservation &reservation() const { return m_reservation; }
    // The two texts of the name cell (the reservation service's tables and the POS tables, each
    // whole) and the three of the info cell.
    QStringList nameLines() const;
    QString customerLine() const;
    QString timeLine() const;
    // The party as drawn: the adults, children and babies shown (a count only when above 0).
    struct Party
    {
        qint64 adults = 0;
        qint64 children = 0;
        qint64 babies = 0;
    };
    Party party() const;
    QToolButton *memoButton() const { return m_memo; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Reservation m_reservation;
    QToolButton *m_memo;
    std::array<TextElement *, 2> m_names{};
};

} // namespace reservation_screen

// The reservations of the app-wide reservation holder in a two-column table: before-seated ones
// always, later ones only while their start lies ahead, sorted by start. While the holder loads,
// a progress shows over the rows it had.
class ReservationList : public QWidget
{
    Q_OBJECT
public:
    using Refresh = std::function<void()>;

    explicit ReservationList(Refresh refresh, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QList<Reservation> &shown() const { return m_shown; }
    const QList<reservation_screen::ReservationRow *> &rows() const { return m_rows; }
    QLabel *noData() const { return m_noData; }
    QProgressBar *progress() const { return m_progress; }

    // Which reservations the list keeps of a loaded list, in start order.
    static QList<Reservation> visible(const QList<Reservation> &reservations);

Q_SIGNALS:
    void reservationTapped(const Reservation &reservation);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onState();
    void rebuild();

    Refresh m_refresh;
    bool m_loading = true;
    bool m_readFailed = false;
    QList<Reservation> m_shown;
    QScrollArea *m_scroll;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rowsLayout;
    QList<reservation_screen::ReservationRow *> m_rows;
    QLabel *m_noData;
    QProgressBar *m_progress;
};

// The status filter dialog of the reservation screen: a grid of the statuses, "ALL" first, each
// in its colour, the chosen ones framed in blue with a check mark. A tap changes the choice of
// the filter holder, which the list follows.
namespace ReservationListFilter {

// The choice after tapping `status`: a chosen status is taken out; "all" replaces every other
// choice and any other status replaces "all".
QStringList toggled(QStringList chosen, const QString &status);
QDialog *showDialogList(QWidget *context, ReservationListFilterBloc &filterBloc);

} // namespace ReservationListFilter

// The day's reservations around now, from the top screen. The filter narrows them by status, the
// time button sets how far before and after now they are fetched (kept in the handheld
// settings), and a tap on a reservation starts its order, or opens the order or receipt the POS
// keeps for it.
class ReservationScreen : public QWidget
{
    Q_OBJECT
public:
    // The hours of the time dialog's choices, in minutes.
    static const QList<int> &windowChoices();

    explicit ReservationScreen(QWidget *parent = nullptr);
    ~ReservationScreen() override;

    ReservationListFilterBloc &filterBloc() const { return *m_filterBloc; }
    ReservationList *list() const { return m_list; }
    AppBar *appBar() const { return m_bar; }
    QToolButton *filterButton() const { return m_filterButton; }
    QToolButton *timeButton() const { return m_timeButton; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    double beforeMinutes() const { return m_before; }
    double afterMinutes() const { return m_after; }

    // Stores the window in the settings and fetches the reservations again.
    void handleRefresh();
    QDialog *openFilterDialog();
    QDialog *setTimeFilter();
    void navigateToOrderDetail(const Reservation &reservation);

private:
    // Reads the reservations of the time window chosen now.
    void fetchReservations();
    void followFilter();

    BlocPtr<ReservationListFilterBloc> m_filterBloc;
    double m_before = 30;
    double m_after = 30;
    AppBar *m_bar;
    QToolButton *m_filterButton;
    QToolButton *m_timeButton;
    ReservationList *m_list;
    QPushButton *m_refreshButton;
};

// The memo of a reservation in a dialog that a tap outside closes.
QDialog *showDataAlert(QWidget *context, const QString &memo);

} // namespace brevane::mobile
