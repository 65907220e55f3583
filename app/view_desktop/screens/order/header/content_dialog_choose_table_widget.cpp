/*
 * Shows the areas of the store as a row of keys and the choosable tables of the current area as a
 * grid of square cells. Table holder states drive it: the initial state makes it request the first
 * area, a success rebuilds keys and cells, and any other state shows the spinner in their place.
 * Taps on cells edit a list shared with the caller and then refresh only the frames, without a
 * rebuild.
 */
#include "app/view_desktop/screens/order/header/content_dialog_choose_table_widget.h"

#include "app/application/table/table_bloc.h"
#include "app/application/table/table_choice.h"
#include "app/view_desktop/screens/order/header/bottom_button_widget.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// In design units; layoutCells() scales it to the window.
constexpr double kChooserCellGap = 2;

} // namespace

// The chosen list is shared, so the caller sees each toggle as it happens. A null list is replaced
// by an empty one, because later code dereferences m_chosen without a check.
ContentDialogChooseTableWidget::ContentDialogChooseTableWidget(qint64 orderSequence,
                                                               ChosenTables chosen,
                                                               TableBloc &tables, QWidget *parent)
    : QWidget(parent), m_orderSequence(orderSequence),
      m_chosen(chosen ? std::move(chosen) : std::make_shared<TableList>()), m_tables(tables)
{
    setObjectName(QStringLiteral("chooseTableContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));

    // The area keys scroll sideways when the store has more areas than fit.
    auto *areaScroll = m_areaScroll = new QScrollArea(this);
    areaScroll->setObjectName(QStringLiteral("chooseTableAreas"));
    areaScroll->setFrameShape(QFrame::NoFrame);
    areaScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaScroll->setWidgetResizable(true);
    // Room for the scroll bar is added to the height of the keys, so the bar does not cover them
    // when it appears.
    areaScroll->setFixedHeight(WindowHelper::adaptiveSize(60) +
                               areaScroll->horizontalScrollBar()->sizeHint().height());
    m_areaRow = new QWidget;
    m_areaLayout = new QHBoxLayout(m_areaRow);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(WindowHelper::adaptiveSize(4));
    // This stretch stays last and packs the keys to the left; showTables() inserts each key just
    // before it.
    m_areaLayout->addStretch();
    areaScroll->setWidget(m_areaRow);
    column->addWidget(areaScroll);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chooseTableGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutCells() sets the grid's size itself, so the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    column->addWidget(m_scroll, 1);

    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(QStringLiteral("chooseTableSpinner"));
    // An empty range makes the bar a busy indicator with no percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    column->addWidget(m_spinner);

    connect(&m_tables, &BlocBase::stateChanged, this,
            &ContentDialogChooseTableWidget::onTableState);
    onTableState();
}

bool ContentDialogChooseTableWidget::isShowingSpinner() const
{
    // Tests the explicit hide rather than isVisible(), which would also be false while a parent is
    // not shown yet.
    return !m_spinner->isHidden();
}

bool ContentDialogChooseTableWidget::isChoosable(const Table &table, qint64 orderSequence)
{
    return table_choice::isChoosable(table, orderSequence);
}

// The upper limit for a cell's side. On a screen 1920 wide, 7 percent is 134.4, giving 134 unless
// the scaled 110 is larger.
int ContentDialogChooseTableWidget::cellWidth()
{
    const double screenWidth = WindowHelper::displaySize().width();
    return static_cast<int>(std::max(screenWidth * 0.07, WindowHelper::adaptiveSizePro(110)));
}

QSize ContentDialogChooseTableWidget::sizeHint() const
{
    return {WindowHelper::adaptiveSize(900), WindowHelper::adaptiveSize(420)};
}

void ContentDialogChooseTableWidget::onTableState()
{
    const TableState &state = m_tables.state();
    if (const auto *first = get_if<TableInitialBottomButton>(&state)) {
        if (!first->areaKeys.isEmpty()) {
            // Copied out of the state, because add() may replace the state that `first` points
            // into.
            const QString key = first->areaKeys.first();
            m_tables.add(FetchingTableByAreaRequested{key});
            // The holder answers at once, and this function has already shown its answer.
            if (!holds_alternative<TableInitialBottomButton>(m_tables.state()))
                return;
        }
        // The spinner stays until that area's tables arrive.
    } else if (const auto *success = get_if<TableLoadingSuccess>(&state)) {
        showTables(*success);
        return;
    }
    // Reached by each state without tables to draw, including an initial state with no areas, for
    // which nothing is requested.
    m_spinner->show();
    m_scroll->hide();
    m_areaScroll->hide();
}

void ContentDialogChooseTableWidget::showTables(const TableLoadingSuccess &success)
{
    // A key's own tap leads here: the old keys go once that tap has returned.
    for (BottomButtonWidget *key : std::as_const(m_areaKeys)) {
        key->hide();
        key->deleteLater();
    }
    m_areaKeys.clear();
    for (const QString &key : success.areaKeys) {
        // A key without a matching area keeps an empty name but still gets its button.
        QString name;
        for (const TableArea &area : m_tables.areas()) {
            if (area.tagNumber == key) {
                name = area.tagName;
                break;
            }
        }
        auto *button = new BottomButtonWidget(name, key, m_tables, m_areaRow);
        m_areaLayout->insertWidget(m_areaLayout->count() - 1, button);
        m_areaKeys << button;
    }

    // The grid keeps its scroll position when the same area is drawn again.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // m_shown and m_cells run in parallel: the table at an index belongs to the cell at that
    // index. They are cleared and filled together, and a skipped table enters neither.
    m_shown.clear();
    m_cells.clear();
    // Taking the old grid out first keeps setWidget() from deleting it on the spot; it goes later,
    // from the event loop.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("chooseTableCells"));
    for (const TableRef &table : success.tables) {
        if (!table || !isChoosable(*table, m_orderSequence))
            continue;
        const Table &t = *table;
        auto *cell = createChild(QColor::fromRgb(t.getColorHeader()), tableStatusLabel(t.status),
                                 t.name, t.order ? t.order->guest : 0,
                                 t.order ? t.order->displayStartTime() : QString(), m_grid);
        cell->setObjectName(QStringLiteral("chooseTable_") + t.idText());
        cell->setOnTap([this, table] { toggle(table); });
        m_cells << cell;
        m_shown << table;
    }
    m_scroll->setWidget(m_grid);
    markChosen();
    m_spinner->hide();
    m_scroll->show();
    m_areaScroll->show();
    // The cells must be laid out before the scroll position is restored: the grid's height sets
    // the scroll range, and a value beyond that range is clamped.
    layoutCells();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void ContentDialogChooseTableWidget::toggle(const TableRef &table)
{
    table_choice::toggle(*m_chosen, table);
    markChosen();
}

void ContentDialogChooseTableWidget::markChosen()
{
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setFramed(table_choice::isChosen(*m_chosen, *m_shown[i]));
}

void ContentDialogChooseTableWidget::layoutCells()
{
    // Resize events can arrive before the first success has created a grid.
    if (!m_grid)
        return;
    const int gap = WindowHelper::adaptiveSize(kChooserCellGap);
    const int available = std::max(1, m_scroll->viewport()->width());
    const int maxWidth = cellWidth();
    // Counts how many full-size cells fit, adding one gap because the last column has none after
    // it. With 1000 available, a gap of 2 and a maximum of 134, 1002 / 136 gives 7 columns of side
    // 134. The narrower side matters when not even one cell fits: with 100 available there is
    // still one column, of side 100.
    const int columns = std::max(1, (available + gap) / (maxWidth + gap));
    const int side = std::min(maxWidth, (available - (columns - 1) * gap) / columns);
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        // Cells fill row by row: with 7 columns, index 9 lands in row 1, column 2.
        const int row = static_cast<int>(i) / columns;
        const int col = static_cast<int>(i) % columns;
        m_cells[i]->setGeometry(col * (side + gap), row * (side + gap), side, side);
    }
    // Rounds up, so a part-filled row counts: 15 cells in 7 columns make 3 rows, 3 * 136 - 2 = 406
    // high. With no cells the height would be minus one gap, hence the floor of 0.
    const int rows = (static_cast<int>(m_cells.size()) + columns - 1) / columns;
    m_grid->resize(available, std::max(0, rows * (side + gap) - gap));
}

void ContentDialogChooseTableWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column count depends on the viewport width, so the cells are placed again after a
    // resize.
    layoutCells();
}

} // namespace brevane
