#include "app/view_desktop/screens/payment/bill_row.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>

namespace brevane {

BillRow::BillRow(QString key, QString label, QString amount, Style style, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_amount(std::move(amount))
{
    setObjectName(key);
    auto *row = new QHBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(1);
    row->setContentsMargins(0, pad, 0, pad);
    const qreal size = WindowHelper::adaptiveSizePro(style.size);
    const QColor color = style.color.isValid() ? style.color : NotoSansText::defaultColor();
    TextElement *left = style.bold
                            ? NotoSansText::createBoldText(m_label, size, {.color = color})
                            : NotoSansText::createNormalText(m_label, size, {.color = color});
    TextElement *right =
        style.bold ? NotoSansText::createBoldText(m_amount, size,
                                                  {.color = color, .textAlign = Qt::AlignRight})
                   : NotoSansText::createNormalText(m_amount, size,
                                                    {.color = color, .textAlign = Qt::AlignRight});
    row->addWidget(left, 1);
    row->addWidget(right, 1);
}

QWidget *createBillDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background:%1;border:none;").arg(QColor(CommonColor::greyBorder).name()));
    return line;
}

} // namespace brevane
