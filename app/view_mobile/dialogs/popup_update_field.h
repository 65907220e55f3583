#pragma once

#include "app/application/table/table_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brevane {
class HttpErrorBloc;
class TableBloc;
} // namespace brevane

namespace brevane::mobile {

class TableX;

// The body of the table chooser: the areas in a narrow column on the left, and on the right the
// tables of the current area that the order may sit at, three a row; a tap on a tile picks it or
// puts it back. Changing the area empties the choice. It owns the floor holder it loads with.
class ChooseTableContent : public QWidget
{
    Q_OBJECT
public:
    ChooseTableContent(HttpErrorBloc &httpErrors, std::optional<qint64> orderSequence,
                       QWidget *parent = nullptr);
    ~ChooseTableContent() override;

    TableBloc &tableBloc() const { return *m_tables; }
    const TableList &chosen() const { return m_chosen; }
    const QList<QPushButton *> &areaButtons() const { return m_areaButtons; }
    const QList<TableX *> &tiles() const { return m_tiles; }
    const TableList &shownTables() const { return m_shown; }
    // What the grid shows instead of tiles ("" while tiles or the progress show).
    QString gridMessage() const;

private:
    void onState();
    void showTables(const TableLoadingSuccess &success);
    void showMessage(const QString &text, int size);
    void markChosen();

    BlocPtr<TableBloc> m_tables;
    std::optional<qint64> m_orderSequence;
    TableList m_chosen;
    QVBoxLayout *m_areaColumn;
    QList<QPushButton *> m_areaButtons;
    QScrollArea *m_scroll;
    QLabel *m_message;
    QProgressBar *m_busy;
    QList<TableX *> m_tiles;
    TableList m_shown;
};

// The handheld's dialogs that change a field of an order.
class PopupUpdateField
{
public:
    // The chosen tables when "action.ok" closed it (possibly none), or nothing when
    // "action.cancel" or a tap outside closed it.
    using TablesChosen = std::function<void(std::optional<QList<Table>> tables)>;

    // The table chooser for the order of `orderSequence` (none: a new order): its free tables
    // and its own. Returns the dialog, open now; `onClosed` runs once it has closed.
    static QDialog *showDialogSelectTable(QWidget *context, HttpErrorBloc &httpErrorBloc,
                                          const QString &title,
                                          std::optional<qint64> orderSequence,
                                          TablesChosen onClosed);
};

} // namespace brevane::mobile
