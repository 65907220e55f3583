#pragma once

#include "app/domain/order/promotion.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>

namespace brevane {

class CashInOutBloc;
class CategoryPromotionWidget;

// The column of payment-category tiles of a cash screen, choosing the payment type the screen
// counts. The selected tile takes no tap; another unselects the cash line and hands its type to
// the screen.
class ScreenStatusButton : public QScrollArea
{
    Q_OBJECT
public:
    ScreenStatusButton(CashInOutBloc *cashInOut,
                       std::function<void(const QString &type)> onChangeScreenStatus,
                       QString screenStatus, QList<Promotion> promotions,
                       QWidget *parent = nullptr);

    bool isSelectedStatus(const QString &type) const { return type == m_screenStatus; }
    const QList<CategoryPromotionWidget *> &tiles() const { return m_tiles; }

private:
    QPointer<CashInOutBloc> m_cashInOut;
    std::function<void(const QString &)> m_onChange;
    QString m_screenStatus;
    QList<CategoryPromotionWidget *> m_tiles;
};

} // namespace brevane
