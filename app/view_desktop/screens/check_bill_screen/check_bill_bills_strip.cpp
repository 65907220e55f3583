/*
 * Paints a row of bill tiles straight from the bloc, without child widgets. Each state change of
 * the bloc only schedules a repaint, and paintEvent then reads the bills afresh. tileText joins a
 * tile's four parts into one string and paintEvent splits it again, so the two must agree on the
 * order: bill number, check number, status, amount.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_bills_strip.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QPainterPath>

namespace brevane {

namespace {

constexpr double kStripHeight = 58;
constexpr double kTileWidth = 170;

int stripUnits(double size)
{
    return WindowHelper::adaptiveSize(size);
}

} // namespace

CheckBillBillsStrip::CheckBillBillsStrip(CheckBillBloc *bloc, QWidget *parent)
    : QWidget(parent), m_bloc(bloc)
{
    setObjectName(QStringLiteral("check_bill_bills"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(stripUnits(kStripHeight));
    // Decided once, at construction; later states repaint the strip but do not show or hide it.
    setVisible(bloc && bloc->orders().size() > 1);
    if (bloc)
        QObject::connect(bloc, &BlocBase::stateChanged, this, [this] { update(); });
}

QSize CheckBillBillsStrip::sizeHint() const
{
    const int bills = m_bloc ? int(m_bloc->orders().size()) : 0;
    // Each bill counts its tile and a gap of 6: three bills at scale 1 ask for 3 * 176 = 528.
    return {bills * stripUnits(kTileWidth + 6), stripUnits(kStripHeight)};
}

QString CheckBillBillsStrip::tileText(int index) const
{
    if (!m_bloc || index < 0 || index >= m_bloc->orders().size())
        return QString();
    const Order &bill = m_bloc->orders()[index];
    // A bill without a check number leaves this part empty but still in the list, so that status
    // and amount keep their positions.
    const QString check =
        bill.dpseq ? brevane::tr(QStringLiteral("printTemplate.settleReport.checkNumber")) +
                         QStringLiteral(" ") + QString::number(*bill.dpseq)
                   : QString();
    // Bills are numbered from 1 for the reader, so index 0 is bill 1. No part may contain "|", or
    // the parts after it would shift in paintEvent.
    return QStringList{
        brevane::tr(QStringLiteral("payment.billNumber"), {QString::number(index + 1)}), check,
        brevane::tr(billStatusKey(index)),
        CheckBillBloc::formatCheckBillAmount(bill.totalAmount, m_bloc->decimalDigits())}
        .join(QLatin1Char('|'));
}

// Checks neither the bloc nor the index; tileText does so before calling it. Acceptance is tested
// first and so wins over isPaid.
QString CheckBillBillsStrip::billStatusKey(int index) const
{
    // Paid once the server has the bill; a payment taken here waits to be sent with the last
    // bill's, and stays unsent while a submit fails.
    if (m_bloc->isAccepted(index))
        return QStringLiteral("payment.billPaid");
    return m_bloc->orders()[index].isPaid ? QStringLiteral("payment.billNotSent")
                                          : QStringLiteral("payment.billChecked");
}

void CheckBillBillsStrip::paintEvent(QPaintEvent *)
{
    if (!m_bloc)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int gap = stripUnits(6);
    const int tileWidth = stripUnits(kTileWidth);
    const int margin = stripUnits(4);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(stripUnits(14));
    QFont plain = font();
    plain.setPixelSize(stripUnits(12));
    for (int i = 0; i < m_bloc->orders().size(); ++i) {
        // At scale 1 the tiles start at 4, 180 and 356, and are 58 - 8 = 50 high.
        const QRectF tile(margin + i * (tileWidth + gap), margin, tileWidth, height() - 2 * margin);
        const bool paid = m_bloc->isAccepted(i);
        // A bill already paid here loses the frame even while it is still the bloc's current one.
        const bool current = i == m_bloc->currentOrderIndex() && !m_bloc->orders()[i].isPaid;
        painter.setPen(current ? QPen(QColor(CommonColor::cerulean), stripUnits(3))
                               : QPen(QColor(CommonColor::grey400), 1));
        painter.setBrush(QColor(paid ? CommonColor::deYork : CommonColor::tableCheck));
        // A pen paints half its width to each side of the outline, so the tile shrinks by that
        // half, 1.5 for the frame of 3 and 0.5 for the thin line, to keep the stroke inside.
        const qreal inset = current ? stripUnits(3) / 2.0 : 0.5;
        painter.drawRoundedRect(tile.adjusted(inset, inset, -inset, -inset), 6, 6);

        // The split keeps empty parts, and value() below gives an empty string for a missing one.
        const QStringList lines = tileText(i).split(QLatin1Char('|'));
        const QRectF text =
            tile.adjusted(stripUnits(8), stripUnits(4), -stripUnits(8), -stripUnits(4));
        painter.setPen(QColor(CommonColor::textColor));
        painter.setFont(bold);
        // The four texts share one rectangle, and their alignment sends each to its own corner.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, lines.value(0));
        painter.setFont(plain);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, lines.value(1));
        painter.drawText(text, Qt::AlignRight | Qt::AlignBottom, lines.value(3));
        painter.setFont(bold);
        painter.drawText(text, Qt::AlignRight | Qt::AlignTop, lines.value(2));
    }
}

} // namespace brevane
