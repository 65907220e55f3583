/*
 * Shows one credit as a card of fixed height with its name, its value text and a remove button.
 * Pressing the card and pressing the button lead to separate callbacks, and the widget itself
 * changes nothing on either: removing the item from the display is up to the owner.
 */
#include "app/view_desktop/screens/payment/credit_item_widget.h"

#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

CreditItemWidget::CreditItemWidget(PromotionPtr promotion, QString valueText,
                                   std::function<void()> onRemove, std::function<void()> onSelect,
                                   QWidget *parent)
    : QWidget(parent), m_promotion(std::move(promotion)), m_valueText(std::move(valueText))
{
    // Read from the member, since the parameter has already been moved from. Without a promotion
    // the name is just "credit_item_".
    setObjectName(QStringLiteral("credit_item_") + (m_promotion ? m_promotion->code : QString()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The card takes over the select callback, so the whole surface acts as the button for
    // choosing this credit.
    m_card = new DashedCard(std::move(onSelect), Qt::white, false, this);
    m_card->setFixedHeight(WindowHelper::adaptiveSize(70));
    auto *cardRow = new QHBoxLayout(m_card);
    const int pad = WindowHelper::adaptiveSize(8);
    // A pad of 8 gives 8 pixels on the left and 4 on the other sides.
    cardRow->setContentsMargins(pad, pad / 2, pad / 2, pad / 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    for (TextElement *text :
         {NotoSansText::createBoldText(m_promotion ? m_promotion->name : QString(),
                                       WindowHelper::adaptiveSizePro(20)),
          NotoSansText::createNormalText(m_valueText, WindowHelper::adaptiveSizePro(20))}) {
        // Lets presses on the text fall through to the card; otherwise the labels could keep them
        // from selecting it.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(text);
    }
    cardRow->addLayout(texts, 1);
    m_remove = new QToolButton(m_card);
    m_remove->setObjectName(QStringLiteral("creditItemRemove"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setIcon(QIcon(AssetImage::load(QStringLiteral("cancel-3.png"))));
    const int icon = WindowHelper::adaptiveSize(20);
    m_remove->setIconSize(QSize(icon, icon));
    // The button is larger than its icon, 44 against 20 before scaling, to give a finger enough
    // room.
    m_remove->setFixedSize(WindowHelper::adaptiveSize(44), WindowHelper::adaptiveSize(44));
    connect(m_remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    cardRow->addWidget(m_remove);
    row->addWidget(m_card);
}

} // namespace brevane
