/*
 * Lays out one summary row: a tappable card with a title and a value, and a remove button beside
 * it. The two are siblings, so a click on the cross runs `onRemove` and does not reach the card's
 * `onTap`.
 */
#include "app/view_desktop/screens/payment/summary_item_disc_widget.h"

#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

SummaryItemDiscWidget::SummaryItemDiscWidget(QString title, QString subtitle,
                                             std::function<void()> onRemove,
                                             std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The card takes over `onTap`; the row keeps no copy.
    m_body = new DashedCard(std::move(onTap), Qt::white, true, this);
    m_body->setObjectName(QStringLiteral("summaryItemBody"));
    m_body->setMinimumHeight(WindowHelper::adaptiveSize(55));
    auto *texts = new QVBoxLayout(m_body);
    const int pad = WindowHelper::adaptiveSize(6);
    // The left margin is doubled: a pad of 6 gives 12 on the left and 6 on the other sides.
    texts->setContentsMargins(pad * 2, pad, pad, pad);
    texts->setSpacing(0);
    // The texts read the members, because the parameters were moved from above.
    TextElement *titleText =
        NotoSansText::createBoldText(m_title, WindowHelper::adaptiveSizePro(16));
    // Lets a click on the text fall through to the card, which would otherwise miss it; the value
    // below needs the same.
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextElement *valueText =
        NotoSansText::createNormalText(m_subtitle, WindowHelper::adaptiveSizePro(12));
    valueText->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleText);
    texts->addWidget(valueText);
    row->addWidget(m_body, 1);

    // The cross is small; the button around it is large enough for a finger.
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("summaryItemRemove"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setIcon(QIcon(AssetImage::load(QStringLiteral("cancel-3.png"))));
    const int icon = WindowHelper::adaptiveSize(15);
    m_remove->setIconSize(QSize(icon, icon));
    // As high as the card's least height, so the two match in a plain row; beside a taller card
    // the button stays at the top.
    m_remove->setFixedSize(WindowHelper::adaptiveSize(36), WindowHelper::adaptiveSize(55));
    // An empty `onRemove` makes the click do nothing.
    connect(m_remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    row->addWidget(m_remove, 0, Qt::AlignTop);
}

} // namespace brevane
