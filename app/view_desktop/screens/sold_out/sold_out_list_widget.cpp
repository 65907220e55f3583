/*
 * Shows the sold-out entries as painted rows in a scroll area, or a spinner while they load. Each
 * state change reaches rebuild, which recreates the rows for some states and ignores the rest. A
 * tap on a row sends its entry back to the bloc, so selection is drawn from the next state and not
 * kept here. After an apply succeeds, a flag is held until the next row list arrives, and then an
 * animated scroll to the bottom is queued.
 */
#include "app/view_desktop/screens/sold_out/sold_out_list_widget.h"

#include "app/application/sold_out/sold_out_bloc.h"
#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// Unscaled height of the row's boxes. The widget is 4 taller, and paintEvent centres the boxes in
// it.
constexpr int kSoldOutRowHeight = 65;

// `text` in `box`, at most `lines` lines, the last cut with an ellipsis.
void drawSoldOutText(QPainter &painter, const QRectF &box, const QString &whole, int flags,
                     int lines)
{
    const QFontMetricsF metrics(painter.font());
    const qreal room = box.width();
    // Laid out and elided only as far as the lines can show.
    const QString text = shownText(whole, int(std::ceil(room)), std::max(1, lines));
    QString shown = text;
    if (lines <= 1) {
        shown = metrics.elidedText(text, Qt::ElideRight, room);
        painter.drawText(box, flags | Qt::TextSingleLine, shown);
        return;
    }
    // Wraps and keeps what fits in `lines` lines.
    QTextLayout layout(text, painter.font());
    layout.beginLayout();
    QStringList kept;
    for (int i = 0; i < lines; ++i) {
        // Returns an invalid line once the text is used up, so short text leaves the loop early.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's start and length are read, as it decides where
        // the line breaks.
        line.setLineWidth(room);
        kept << text.mid(line.textStart(), line.textLength());
    }
    // Asks for one line beyond the limit: if a text needs three lines and two are allowed, this
    // third line is valid and the text has to be cut.
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    // The ellipsis is added by hand because the last line may fit the width by itself; eliding
    // then trims further only if the added character makes it too wide. Trimming drops the space
    // left at the break.
    if (more && !kept.isEmpty())
        kept.last() =
            metrics.elidedText(kept.last().trimmed() + QStringLiteral("…"), Qt::ElideRight, room);
    // The pieces are substrings that still hold their break spaces, so joining them with nothing
    // gives running text again, which is wrapped anew inside the box.
    painter.drawText(box, flags | Qt::TextWordWrap, kept.join(QString()));
}

} // namespace

SoldOutRow::SoldOutRow(ProductDTO row, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("soldOutRow_") + m_row.menuCode);
    setFixedHeight(WindowHelper::adaptiveSize(kSoldOutRowHeight + 4));
    setCursor(Qt::PointingHandCursor);
}

void SoldOutRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release within the row, so dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

void SoldOutRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal h = WindowHelper::adaptiveSizePro(kSoldOutRowHeight);
    const qreal quantityWidth = WindowHelper::adaptiveSizePro(50);
    const qreal typeWidth = WindowHelper::adaptiveSizePro(90);
    const qreal barWidth = WindowHelper::adaptiveSizePro(10);
    // The columns are measured from both edges and the name takes the rest. At a scale of 1 and a
    // width of 400, quantity is 0 to 50, name 50 to 300, type 300 to 390 and the bar 390 to 400;
    // in a height of 69 the boxes start at 2.
    const qreal top = (height() - h) / 2;
    const QRectF quantityBox(0, top, quantityWidth, h);
    const QRectF typeBox(width() - barWidth - typeWidth, top, typeWidth, h);
    const QRectF nameBox(quantityBox.right(), top, typeBox.left() - quantityBox.right(), h);
    QPen dotted(QColor(CommonColor::greyBorder), 1);
    // Dash lengths are in pen widths, here one pixel drawn and two left out.
    dotted.setDashPattern({1, 2});
    for (const QRectF &box : {quantityBox, nameBox, typeBox}) {
        // Filled before the outline is drawn, or the fill would cover the dots.
        if (m_row.selected)
            painter.fillRect(box, QColor(CommonColor::greyLight).darker(108));
        painter.setPen(dotted);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The bar is a little higher than the boxes, so the rows read as one strip of colours.
    painter.fillRect(QRectF(width() - barWidth, 0, barWidth, height()), m_row.color());

    painter.setPen(QColor(CommonColor::textColor));
    const qreal pad = WindowHelper::adaptiveSizePro(8);
    painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18), 700));
    painter.drawText(quantityBox, Qt::AlignCenter, QString::number(m_row.quantity));
    painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15)));
    drawSoldOutText(painter, nameBox.adjusted(pad, 0, -pad, 0), m_row.menuName,
                    Qt::AlignLeft | Qt::AlignVCenter, 2);
    drawSoldOutText(painter, typeBox.adjusted(pad / 2, 0, -pad / 2, 0), m_row.displayCheckType(),
                    Qt::AlignCenter, 1);
}

// The layout is created on m_content in the initialiser list, so the class must declare m_content
// before m_column.
SoldOutListWidget::SoldOutListWidget(SoldOutBloc *soldOutBloc, QWidget *parent)
    : QScrollArea(parent), m_bloc(soldOutBloc), m_content(new QWidget),
      m_column(new QVBoxLayout(m_content)), m_scroll(new QPropertyAnimation(this))
{
    setObjectName(QStringLiteral("soldOutList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch stays the last item for good: it holds the rows at the top, and rebuild counts
    // on it when clearing and inserting.
    m_column->addStretch(1);
    setWidget(m_content);
    // Both the viewport and the content are painted white, so the ground is the same whether or
    // not the rows fill the area.
    for (QWidget *ground : {viewport(), m_content}) {
        QPalette palette = ground->palette();
        palette.setColor(QPalette::Window, Qt::white);
        ground->setPalette(palette);
        ground->setAutoFillBackground(true);
    }
    m_scroll->setTargetObject(verticalScrollBar());
    m_scroll->setPropertyName("value");
    m_scroll->setDuration(500);
    // Fast out, slow in.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) by itself, and its last point has to be (1, 1) for the animation
    // to end on its end value.
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    m_scroll->setEasingCurve(curve);
    if (m_bloc) {
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SoldOutListWidget::rebuild);
        connect(m_bloc.data(), &BlocBase::stateChanged, this, [this] {
            // The applied row reaches the list with the state that follows; the list scrolls
            // once it is laid out with it.
            if (m_bloc && holds_alternative<ApplySoldOutRequestSuccess>(m_bloc->state()))
                m_scrollPending = true;
        });
    }
    rebuild();
}

// Reads the rows from the layout in display order; the cast skips the stretch and a spinner. Rows
// already taken out but not yet deleted are not included.
QList<SoldOutRow *> SoldOutListWidget::rows() const
{
    QList<SoldOutRow *> shown;
    for (int i = 0; i < m_column->count(); ++i) {
        if (auto *row = qobject_cast<SoldOutRow *>(m_column->itemAt(i)->widget()))
            shown.append(row);
    }
    return shown;
}

bool SoldOutListWidget::isShowingSpinner() const
{
    return m_spinner != nullptr;
}

void SoldOutListWidget::rebuild()
{
    if (!m_bloc)
        return;
    const SoldOutState &state = m_bloc->state();
    const auto *success = get_if<RequestSuccess>(&state);
    const bool loading = holds_alternative<Loading>(state);
    // The other states (the keypad reset, the scroll, a failure) leave the list as it is.
    if (!success && !loading && !holds_alternative<SoldOutInitial>(state))
        return;
    // Stops at one item, which is the trailing stretch.
    while (m_column->count() > 1) {
        QLayoutItem *item = m_column->takeAt(0);
        if (QWidget *w = item->widget()) {
            // A row may be the one whose tap led here: it goes once the tap is over.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the item over to the caller, and deleting it does not delete the widget it
        // held.
        delete item;
    }
    // The old spinner, if there was one, was removed with the other widgets above, so the pointer
    // must not outlive it.
    m_spinner = nullptr;
    if (loading) {
        auto *spinner = new QProgressBar;
        // An equal minimum and maximum of 0 makes the bar a busy indicator with no percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(WindowHelper::adaptiveSize(200));
        m_spinner = spinner;
        m_column->insertWidget(0, spinner, 0, Qt::AlignCenter);
        // Leaves before the scroll flag is looked at, so a pending scroll survives a loading state
        // and is used by the next list of rows.
        return;
    }
    // The initial state gets this far and leaves the list empty.
    if (!success)
        return;
    if (m_scrollPending) {
        m_scrollPending = false;
        // Queued so that it runs from the event loop, after the rows below have been inserted;
        // called directly, it would measure the cleared list.
        QMetaObject::invokeMethod(this, &SoldOutListWidget::scrollToBottom, Qt::QueuedConnection);
    }
    QPointer<SoldOutBloc> bloc = m_bloc;
    int at = 0;
    for (const ProductDTO &entry : success->rows) {
        // The entry is copied into the handler, so the tap sends the row as it was drawn.
        auto *row = new SoldOutRow(entry, [bloc, entry] {
            if (bloc)
                bloc->add(SelectItemSoldOutRequest{entry});
        });
        // The rising index puts rows in list order ahead of the stretch: three rows take 0 to 2
        // and the stretch moves to 3.
        m_column->insertWidget(at++, row);
    }
}

void SoldOutListWidget::scrollToBottom()
{
    // The pending flag is already cleared by now, so a scroll skipped while hidden is not made up
    // later.
    if (!isVisible())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Ends a scroll that is still running, so that the new one starts from where the bar is now.
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    // 100 beyond the end: the scroll bar stops at the end.
    m_scroll->setEndValue(bar->maximum() + 100);
    m_scroll->start();
}

} // namespace brevane
