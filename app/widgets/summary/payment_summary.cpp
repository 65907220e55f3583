/*
 * Builds a scrolling column of tappable cards under a heading that counts them. Both blocs'
 * stateChanged signals, and a resize that changes the number of columns, lead to rebuild(), which
 * throws the whole content away and makes it anew from the current state. Method names and types
 * come from the payment master state, amounts from the cash bloc's lines, and decimal digits from
 * the POS record. A tap runs the other way: it empties the selection in the cash bloc, then
 * reports the type through the callback given to the constructor.
 */
#include "app/widgets/summary/payment_summary.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Falls back to 0 digits when the bloc, the record's currency or that currency's origin is
// missing. It is read afresh at each rebuild.
int summaryDecimalDigits(const PosBloc *pos)
{
    if (!pos)
        return 0;
    const Pos &record = pos->pos();
    return record.currency && record.currency->origin ? record.currency->origin->decimalDigit : 0;
}

// One method's card: its name over its total; a tap runs `onTap`.
class PaymentSummaryCard : public QWidget
{
public:
    PaymentSummaryCard(const QString &name, const QString &total, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(WindowHelper::adaptiveSize(45));
        auto *layout = new QVBoxLayout(this);
        const int pad = WindowHelper::adaptiveSize(4);
        layout->setContentsMargins(2 * pad, pad, 2 * pad, pad);
        layout->setSpacing(0);
        layout->addWidget(NotoSansText::createBoldText(name, WindowHelper::adaptiveSizePro(14)));
        layout->addWidget(NotoSansText::createNormalText(total, WindowHelper::adaptiveSizePro(12)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(CommonColor::greyBorder));
        painter.setBrush(Qt::white);
        const qreal radius = WindowHelper::adaptiveSizePro(6);
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release goes to the widget that took the press even when the pointer has left it, so
        // sliding off the card cancels the tap. Calling an empty std::function would throw, hence
        // the last test.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Either bloc may be null: its signal is then not connected and rebuild() leaves the content
// empty.
PaymentSummary::PaymentSummary(CashInOutBloc *cashInOut, PaymentMasterBloc *paymentMaster,
                               PosBloc *pos,
                               std::function<void(const QString &type)> onChangeScreenStatus,
                               QWidget *parent)
    : QWidget(parent), m_cashInOut(cashInOut), m_paymentMaster(paymentMaster), m_pos(pos),
      m_onChange(std::move(onChangeScreenStatus))
{
    setObjectName(QStringLiteral("paymentSummary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll);
    m_content = new QWidget;
    scroll->setWidget(m_content);
    // rebuild() fetches this layout back from m_content and casts it statically, so it must stay a
    // QVBoxLayout.
    new QVBoxLayout(m_content);
    if (m_cashInOut)
        connect(m_cashInOut, &BlocBase::stateChanged, this, &PaymentSummary::rebuild);
    if (m_paymentMaster)
        connect(m_paymentMaster, &BlocBase::stateChanged, this, &PaymentSummary::rebuild);
    rebuild();
}

double PaymentSummary::getTotalValue(const QList<CashInOut> &lines, const QString &type)
{
    return CashInOutBloc::totalOfType(lines, type);
}

QString PaymentSummary::headingText() const
{
    return m_heading ? m_heading->text() : QString();
}

QList<QWidget *> PaymentSummary::cards() const
{
    return m_cards;
}

void PaymentSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Must be the same rule as in rebuild(), or the two would disagree and resizes would rebuild
    // for nothing. Where the adapted card width is 132, two columns start at a width of 264.
    const int columns = width() >= 2 * WindowHelper::adaptiveSize(kCardWidth) ? 2 : 1;
    if (columns != m_columns)
        rebuild();
}

void PaymentSummary::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(m_content->layout());
    // takeAt() hands the item over to the caller. Deleting it frees the layout item or nested grid
    // but not the widgets, which the loop below removes.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    // The cards sit in a nested grid: every widget of the content goes, hidden at once so that
    // nothing old shows until it is deleted.
    for (QWidget *old : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        // A tap can bring about a rebuild while the card's mouse handler is still running, so the
        // card must live on until control is back in the event loop.
        old->deleteLater();
    }
    // Reset before the early return below, so that headingText() and cards() do not hand out
    // widgets waiting to be deleted.
    m_heading = nullptr;
    m_cards.clear();
    m_columns = width() >= 2 * WindowHelper::adaptiveSize(kCardWidth) ? 2 : 1;
    const auto *data = m_paymentMaster
                           ? get_if<FetchPaymentMasterDataSuccess>(&m_paymentMaster->state())
                           : nullptr;
    if (!data || !m_cashInOut)
        return;
    // The filter and the card texts use this one list, so a card's amount agrees with the reason
    // it is shown.
    const QList<CashInOut> lines = m_cashInOut->lines();
    const int digits = summaryDecimalDigits(m_pos);
    // These point into the bloc's state and hold only while that state stays unchanged, so they
    // must not outlive this call.
    QList<const Promotion *> shown;
    for (const Promotion &method : data->categories) {
        if (getTotalValue(lines, method.type) > 0)
            shown.append(&method);
    }

    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    auto *mark = new QWidget;
    mark->setFixedSize(WindowHelper::adaptiveSize(6), WindowHelper::adaptiveSize(20));
    // A plain QWidget does not paint its palette's window colour by itself; without this the mark
    // would be invisible.
    mark->setAutoFillBackground(true);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::textColor));
    mark->setPalette(palette);
    headingRow->addWidget(mark);
    m_heading = NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.payment")) +
                                                 QStringLiteral(" (%1)").arg(shown.size()),
                                             WindowHelper::adaptiveSizePro(16));
    headingRow->addWidget(m_heading, 1);
    layout->addWidget(heading);

    if (!shown.isEmpty()) {
        auto *grid = new QGridLayout;
        const int gap = WindowHelper::adaptiveSize(8);
        grid->setHorizontalSpacing(gap);
        grid->setVerticalSpacing(gap);
        for (int i = 0; i < shown.size(); ++i) {
            const Promotion &method = *shown[i];
            const QString type = method.type;
            // The tap handler copies the type, because `method` belongs to the bloc's state, which
            // may have been replaced by the time of the tap.
            auto *card = new PaymentSummaryCard(
                method.name, Pipe::currencyFormat(getTotalValue(lines, method.type), digits),
                [this, type] {
                    // Clearing the selection may set off handlers that delete this widget, so the
                    // pointer is checked before m_onChange is touched.
                    QPointer<PaymentSummary> self(this);
                    if (m_cashInOut)
                        m_cashInOut->add(UpdateSelectedCashInOutItemEvent{QString()});
                    if (self && m_onChange)
                        m_onChange(type);
                });
            card->setObjectName(QStringLiteral("paymentSummary_") + type);
            // Fills row by row: with two columns, card 3 lands in row 1, column 1. m_columns was
            // set to 1 or 2 above, so it is never a zero divisor.
            grid->addWidget(card, i / m_columns, i % m_columns);
            m_cards.append(card);
        }
        // The cards get their parent here, when the grid joins the content's layout. That makes
        // them direct children of m_content, which the sweep at the next rebuild looks for.
        layout->addLayout(grid);
    }
    layout->addStretch(1);
}

} // namespace brevane
