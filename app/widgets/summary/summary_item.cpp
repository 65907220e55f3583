#include "app/widgets/summary/summary_item.h"

#include "app/widgets/expansion_tile.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

QWidget *summaryRow(const QString &title, const QString &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const qreal size = WindowHelper::adaptiveSizePro(16);
    TextElement *titleText = NotoSansText::createNormalText(title, size);
    titleText->setObjectName(QStringLiteral("summaryTitle"));
    // A long title ("Tomorrow's open cash") gets smaller type before it is cut.
    NotoSansText::keepFitted(titleText, size, 400);
    layout->addWidget(titleText, 1);
    TextElement *valueText =
        NotoSansText::createNormalText(value, size, {.textAlign = Qt::AlignRight});
    valueText->setObjectName(QStringLiteral("summaryValue"));
    // The amount takes the room it needs and the rest goes to the title, so that a long title
    // ("Account receivable") keeps the type of its neighbours wherever the amount leaves room.
    const int valueWidth =
        int(std::ceil(QFontMetricsF(valueText->textFont()).horizontalAdvance(value))) + 2;
    valueText->setFixedWidth(valueWidth);
    layout->addWidget(valueText);
    return row;
}

} // namespace

SummaryItem::SummaryItem(QString title, QString value, bool isExpandable, QList<QWidget *> children,
                         QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_value(std::move(value))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!isExpandable) {
        qDeleteAll(children);
        layout->addWidget(summaryRow(m_title, m_value));
        return;
    }
    m_tile = new ExpansionTile(summaryRow(m_title, m_value), children, this);
    layout->addWidget(m_tile);
}

} // namespace brevane
