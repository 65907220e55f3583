#pragma once

#include "app/domain/cash/cash_in_out.h"

#include <QList>
#include <QWidget>

namespace brevane {

class TextElement;

// The cash moved during the shift: one tile for cash in and one for cash out, each adding the
// movements recorded earlier to the amounts being entered. The tiles stand side by side when
// there is room for two (264 wide), else one above the other.
class CashInOutSummary : public QWidget
{
    Q_OBJECT
public:
    CashInOutSummary(QList<CashInOut> recorded, QList<CashInOut> entered, int decimalDigits,
                     QWidget *parent = nullptr);

    // The amount of one type over both lists.
    static double totalOf(const QList<CashInOut> &recorded, const QList<CashInOut> &entered,
                          const QString &type);

    QString cashInText() const;
    QString cashOutText() const;
    bool sideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTiles();

    QWidget *m_cashIn = nullptr;
    QWidget *m_cashOut = nullptr;
    TextElement *m_cashInValue = nullptr;
    TextElement *m_cashOutValue = nullptr;
    bool m_sideBySide = false;
};

} // namespace brevane
