#include "app/view_desktop/screens/table/tables_widget.h"

#include "app/application/table/table_bloc.h"
#include "app/core/file_reader.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/widgets/window_helper.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {
// Outlet cells: 7 % of the window's width wide, 0.9 of that high, whatever the scale.
constexpr double kOutletCellWidthShare = 0.07;
constexpr double kOutletCellHeightRatio = 0.9;
} // namespace

TablesWidget::TablesWidget(TableBloc &floor, TapHandler onTap, bool outletMode, QWidget *parent)
    : QWidget(parent), m_floor(floor), m_onTap(std::move(onTap)), m_outletMode(outletMode),
      m_scroll(new QScrollArea(this)), m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("tablesWidget"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    auto *progress = static_cast<QProgressBar *>(m_progress);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    m_progress->hide();
    connect(&m_floor, &BlocBase::stateChanged, this, &TablesWidget::onFloorState);
    // The initial state asks for the full load.
    if (holds_alternative<TableInitial>(m_floor.state()))
        m_floor.add(FetchingAllTableRequestedForDesktop{});
}

void TablesWidget::setOutletMode(bool outletMode)
{
    if (m_outletMode == outletMode)
        return;
    m_outletMode = outletMode;
    build(m_tables);
}

void TablesWidget::updateTableArea(const TableArea &area)
{
    if (m_area == area)
        return;
    m_area = area;
    layoutContent();
}

double TablesWidget::floorScale(const std::optional<TableArea> &area, QSizeF available)
{
    // An area without a size is drawn like a missing one rather than at an infinite scale.
    if (!area || area->areaWidth <= 0 || area->areaHeight <= 0)
        return 1;
    return std::min(available.width() / double(area->areaWidth),
                    available.height() / double(area->areaHeight));
}

double TablesWidget::scale() const
{
    return floorScale(m_area, size());
}

QList<TableCell *> TablesWidget::cells() const
{
    QList<TableCell *> out;
    for (const auto &cell : m_cells) {
        if (cell)
            out << cell.data();
    }
    return out;
}

int TablesWidget::columns() const
{
    return std::max(1, FileReader::settings()->numberOfTableItems);
}

QRect TablesWidget::boxGeometry() const
{
    if (m_outletMode && m_outlet)
        return m_outlet->geometry();
    return rect();
}

void TablesWidget::showProgress(bool show)
{
    m_showingProgress = show;
    m_progress->setVisible(show);
    m_scroll->setVisible(!show && !m_outletMode);
    if (m_outlet)
        m_outlet->setVisible(!show && m_outletMode);
    if (show)
        m_progress->raise();
}

void TablesWidget::onFloorState()
{
    const TableState &state = m_floor.state();
    if (holds_alternative<TableLoading>(state) || holds_alternative<TableBusy>(state)) {
        // An area handed out from what was loaded follows its loading state at once: the
        // indicator would only hide the cells and show them again, all of them, before anything
        // is painted. It shows once the holder leaves the event loop a turn without an answer.
        if (!m_showingProgress && !m_progressDue) {
            m_progressDue = true;
            QTimer::singleShot(0, this, [this] {
                if (m_progressDue)
                    showProgress(true);
                m_progressDue = false;
            });
        }
        return;
    }
    m_progressDue = false;
    if (const auto *success = get_if<TableLoadingSuccess>(&state)) {
        build(success->tables);
        // The area the holder now shows; an unknown key leaves the shown area as it is.
        const QString key = m_floor.currentAreaKey().value_or(QString());
        for (const TableArea &area : m_floor.areas()) {
            if (area.tagNumber == key) {
                updateTableArea(area);
                break;
            }
        }
    }
    showProgress(false);
}

void TablesWidget::build(const TableList &tables)
{
    m_tables = tables;
    // The cells of the same layout are kept and given the new content: a refresh of an unchanged
    // floor then repaints nothing and moves nothing. A change of layout starts afresh.
    QWidget *host = m_outletMode ? m_outlet : m_grid;
    const bool reuse = host != nullptr;
    if (!reuse) {
        m_cells.clear();
        delete m_scroll->takeWidget();
        m_grid = nullptr;
        delete m_outlet;
        m_outlet = nullptr;
        if (m_outletMode) {
            m_outlet = new QWidget(this);
            m_outlet->setObjectName(QStringLiteral("outletBox"));
            host = m_outlet;
        } else {
            m_grid = new QWidget;
            m_grid->setObjectName(QStringLiteral("tableGrid"));
            host = m_grid;
        }
    }
    m_cells.removeIf([](const QPointer<TableCell> &cell) { return cell.isNull(); });
    const qsizetype before = m_cells.size();
    while (m_cells.size() > tables.size())
        delete m_cells.takeLast().data();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const TableRef &table = tables[i];
        const Table &t = *table;
        const qint64 guest = t.order ? t.order->guest : 0;
        const QString start = t.order ? t.order->displayStartTime() : QString();
        const QColor color = QColor::fromRgb(t.getColorHeader());
        const QString label = tableStatusLabel(t.status);
        TableCell *cell = nullptr;
        if (i < m_cells.size()) {
            cell = m_cells[i];
            cell->setContent(color, label, t.name, guest, start);
        } else {
            cell = createChild(color, label, t.name, guest, start, host);
            m_cells << cell;
            if (reuse)
                cell->show();
        }
        cell->setOnTap([this, table] {
            if (m_onTap)
                m_onTap(table);
        });
    }
    if (!reuse && m_grid)
        m_scroll->setWidget(m_grid);
    // The outlet plan places cells by the tables' positions, which a refresh may change; the
    // grid only moves when the number of cells or of columns does.
    if (!reuse || m_outletMode || m_cells.size() != before || columns() != m_gridColumns)
        layoutContent();
    if (m_outlet)
        m_outlet->show();
    m_scroll->setVisible(!m_outletMode && !m_showingProgress);
}

void TablesWidget::layoutContent()
{
    // A short bar in the middle, as the other lists show their loading: the endless bar repaints
    // every frame while it shows, at a cost that grows with its width.
    const QSize bar(std::min(width(), WindowHelper::adaptiveSize(160)),
                    WindowHelper::adaptiveSize(6));
    m_progress->setGeometry(
        QRect(QPoint((width() - bar.width()) / 2, (height() - bar.height()) / 2), bar));
    if (m_outletMode) {
        m_scroll->hide();
        if (!m_outlet)
            return;
        const double s = scale();
        const bool known = m_area && m_area->areaWidth > 0 && m_area->areaHeight > 0;
        const QSize box = known ? QSize(int(std::lround(m_area->areaWidth * s)),
                                        int(std::lround(m_area->areaHeight * s)))
                                : size();
        m_outlet->setGeometry(QRect(QPoint(0, 0), box));
        const QWidget *frame = window();
        const double cellW = WindowHelper::adaptiveSizePro(frame->width() * kOutletCellWidthShare);
        const QSize cellSize(int(std::lround(cellW)),
                             int(std::lround(cellW * kOutletCellHeightRatio)));
        for (int i = 0; i < m_cells.size() && i < m_tables.size(); ++i) {
            if (!m_cells[i])
                continue;
            const Table &t = *m_tables[i];
            m_cells[i]->setGeometry(
                QRect(QPoint(int(std::lround(t.tablePosX * s)), int(std::lround(t.tablePosY * s))),
                      cellSize));
        }
        return;
    }
    m_scroll->setGeometry(rect());
    if (!m_grid)
        return;
    const int cols = columns();
    m_gridColumns = cols;
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    const int rows = int((m_cells.size() + cols - 1) / cols);
    int side = width() / cols;
    if (rows * side > height()) // a scroll bar takes its width from the cells
        side = (width() - scrollBar) / cols;
    m_grid->resize(side * cols, rows * side);
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i])
            m_cells[i]->setGeometry((i % cols) * side, (i / cols) * side, side, side);
    }
}

void TablesWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

} // namespace brevane
