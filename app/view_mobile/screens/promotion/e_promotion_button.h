#pragma once

#include "app/widgets/fab_circular_menu.h"

#include <QPointer>
#include <QString>

class QAbstractButton;

namespace brevane {
class OrderDetailBloc;
}

namespace brevane::mobile {

// The floating menu of the check-bill and item-discount screens, shown only while the store's
// feature "E_PROMOTION_BUTTON" is active: print the check, scan a customer's code and search
// e-promotions, or search them by the order's customer. Each entry closes the menu first. The
// e-promotion pages it opens work on the screen's order-detail holder for the line of `menuCode`
// (bill level when empty) and the promotions of `type`. Place it over the whole page.
class EPromotionButton : public FabCircularMenu
{
    Q_OBJECT
public:
    EPromotionButton(QString menuCode, QString type, OrderDetailBloc *orderDetail,
                     QWidget *parent = nullptr);
    ~EPromotionButton() override;

    const QString &menuCode() const { return m_menuCode; }
    const QString &type() const { return m_type; }
    QAbstractButton *printItem() const { return m_print; }
    QAbstractButton *scanItem() const { return m_scan; }
    QAbstractButton *keywordItem() const { return m_keyword; }

    // Closes the menu when it is open.
    void closeFloatingActionButton();

private:
    void followFeature();
    void openEPromotion(const QString &scannedCode);

    QString m_menuCode;
    QString m_type;
    QPointer<OrderDetailBloc> m_orderDetail;
    QAbstractButton *m_print;
    QAbstractButton *m_scan;
    QAbstractButton *m_keyword;
};

} // namespace brevane::mobile
