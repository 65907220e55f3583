/*
 * Builds one tile from values fixed at construction: the card gets the tap action and two lines of
 * text lie on it. An empty onTap is accepted and handed on as it is.
 */
#include "app/view_desktop/screens/payment/payment_applied_item_widget.h"

#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

PaymentAppliedItemWidget::PaymentAppliedItemWidget(QString name, QString value, QString type,
                                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_value(std::move(value)), m_type(std::move(type))
{
    // Built from m_type, as the parameter has been moved from; a type "x" gives the name
    // "payment_applied_x".
    setObjectName(QStringLiteral("payment_applied_") + m_type);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new DashedCard(std::move(onTap), Qt::white, false, this);
    m_card->setFixedHeight(WindowHelper::adaptiveSize(60));
    m_card->setMinimumWidth(WindowHelper::adaptiveSize(120));
    // The upper limit sits on the tile and the lower one on the card, so the width stays between
    // 120 and 240 scaled units.
    setMaximumWidth(WindowHelper::adaptiveSize(240));
    auto *texts = new QVBoxLayout(m_card);
    const int pad = WindowHelper::adaptiveSize(6);
    texts->setContentsMargins(pad, pad, pad, pad);
    texts->setSpacing(0);
    for (TextElement *text :
         {NotoSansText::createBoldText(m_name, WindowHelper::adaptiveSizePro(16)),
          NotoSansText::createNormalText(m_value, WindowHelper::adaptiveSizePro(12))}) {
        // Without this the labels would be the target of a press, not the card that holds the
        // action.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(text);
    }
    outer->addWidget(m_card);
}

} // namespace brevane
