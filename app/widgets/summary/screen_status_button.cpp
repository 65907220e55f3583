/*
 * Fills a scroll area with one tile for each promotion, in the order given, and marks those whose
 * type equals the screen status. Status and tiles are fixed at construction, so showing another
 * choice takes a new widget. A tap goes first to the cash bloc and then to the callback.
 */
#include "app/widgets/summary/screen_status_button.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

namespace brevane {

ScreenStatusButton::ScreenStatusButton(
    CashInOutBloc *cashInOut, std::function<void(const QString &type)> onChangeScreenStatus,
    QString screenStatus, QList<Promotion> promotions, QWidget *parent)
    : QScrollArea(parent), m_cashInOut(cashInOut), m_onChange(std::move(onChangeScreenStatus)),
      m_screenStatus(std::move(screenStatus))
{
    setObjectName(QStringLiteral("screenStatusButton"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    const int gap = WindowHelper::adaptiveSize(8);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    for (const Promotion &promotion : promotions) {
        const QString type = promotion.type;
        const bool selected = isSelectedStatus(type);
        std::function<void()> onTap;
        // For a selected tile onTap stays an empty function, and that is what the tile receives.
        if (!selected) {
            onTap = [this, type] {
                // Clearing the selection may lead to this widget's deletion, so `self` is tested
                // before the member callback is read. The type is captured by value because
                // `promotion` ends with the constructor.
                QPointer<ScreenStatusButton> self(this);
                if (m_cashInOut)
                    m_cashInOut->add(UpdateSelectedCashInOutItemEvent{QString()});
                if (self && m_onChange)
                    m_onChange(type);
            };
        }
        auto *tile = new CategoryPromotionWidget(promotion.name, std::move(onTap), selected,
                                                 promotion.nameIconDisplay());
        layout->addWidget(tile, 0, Qt::AlignHCenter);
        m_tiles.append(tile);
    }
    layout->addStretch(1);
    setWidget(content);
}

} // namespace brevane
