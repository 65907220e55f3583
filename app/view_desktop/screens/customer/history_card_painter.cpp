/*
 * Draws the frame behind a history row and fills a card with its three texts. The two functions do
 * not depend on each other: painting reads the widget's current size on every call, while the
 * layout is built once and hands the text elements back so that the caller can reach them later.
 */
#include "app/view_desktop/screens/customer/history_card_painter.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/domain/customer/customer.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace brevane {

void paintHistoryCard(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::greyLight), 1));
    painter.setBrush(Qt::white);
    const qreal radius = WindowHelper::adaptiveSizePro(6);
    // The half-pixel inset keeps the 1-pixel border inside the widget and on whole pixels: a width
    // of 100 is outlined from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

HistoryCardTexts layOutHistoryCard(QWidget *card, const QString &title, const QString &amount,
                                   const QColor &amountColor, const QString &createdAt)
{
    HistoryCardTexts texts;
    // The layout installs itself on the card, so the card must not have one yet.
    auto *column = new QVBoxLayout(card);
    const int pad = WindowHelper::adaptiveSize(12);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    texts.title = NotoSansText::createBoldText(title, WindowHelper::adaptiveSizePro(16),
                                               BoldTextOptions{.maxLines = 2});
    column->addWidget(texts.title);
    auto *row = new QHBoxLayout;
    texts.amount = NotoSansText::createBoldText(amount, WindowHelper::adaptiveSizePro(16),
                                                BoldTextOptions{.color = amountColor});
    // The stretch gives the amount the spare width, which pushes the time to the right edge.
    row->addWidget(texts.amount, 1);
    const std::optional<QDateTime> time = Customer::parseLocalDateTime(createdAt);
    texts.time = NotoSansText::createNormalText(
        time ? Pipe::dateTimeFormat(*time) : createdAt, WindowHelper::adaptiveSizePro(14),
        NormalTextOptions{.color = QColor(CommonColor::kTextColor), .textAlign = Qt::AlignRight});
    row->addWidget(texts.time);
    column->addLayout(row);
    return texts;
}

} // namespace brevane
