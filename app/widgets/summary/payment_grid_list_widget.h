#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevane {

class CarouselWidget;
class CashInOutBloc;
class MoneyButtonWidget;
class PaymentMasterBloc;
class TextElement;

// The paged grid of the cash lines of one payment type: four columns, as many rows of 70 as the
// height allows (less 20), one page shown at a time and moved by a drag, the wheel or the arrows
// of the page bar, which says which page is shown of how many when there is more than one. A tap
// on a line selects it (a line counted 0 becomes 1).
class PaymentGridListWidget : public QWidget
{
    Q_OBJECT
public:
    PaymentGridListWidget(QString screenStatus, PaymentMasterBloc *paymentMaster,
                          CashInOutBloc *cashInOut, QWidget *parent = nullptr);

    static constexpr int kColumns = 4;
    static constexpr double kCellHeight = 70;

    // Rows of one page for a body `height` high with cells `cellHeight` high; 0 when not even
    // one row fits.
    static int rowsPerPage(double height, double cellHeight);
    // The page sizes of `count` lines with `rows` rows a page (none when no row fits).
    static QList<int> pageSizes(int count, int rows);

    QString headerText() const { return m_headerText; }
    CarouselWidget *pager() const { return m_pager; }
    QList<MoneyButtonWidget *> buttons() const { return m_buttons; }
    // The bar under the pages ("1 / 2" between two arrows); hidden with a single page.
    QWidget *pageBar() const { return m_pageBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildHeader();
    void rebuildBody();
    void updatePageBar();

    QString m_screenStatus;
    QPointer<PaymentMasterBloc> m_paymentMaster;
    QPointer<CashInOutBloc> m_cashInOut;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    CarouselWidget *m_pager = nullptr;
    QWidget *m_pageBar = nullptr;
    QWidget *m_previous = nullptr;
    QWidget *m_next = nullptr;
    TextElement *m_pageText = nullptr;
    QString m_headerText;
    QList<MoneyButtonWidget *> m_buttons;
    int m_builtRows = -1;
};

} // namespace brevane
