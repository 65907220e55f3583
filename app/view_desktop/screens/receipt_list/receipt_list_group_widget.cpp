#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"

#include "app/application/receipt/receipt_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {

struct ReceiptColumn
{
    const char *headerKey;
    int flex;
};

constexpr ReceiptColumn kReceiptColumns[] = {
    {"status", 1}, {"checkNo", 1}, {"staff", 2},       {"time", 2},
    {"table", 2},  {"guest", 1},   {"payment.tip", 2}, {"payment.total", 3},
};

QLabel *receiptGridCell(const QString &text, QRgb background, QWidget *parent)
{
    auto *cell = new QLabel(text, parent);
    cell->setTextFormat(Qt::PlainText);
    cell->setAlignment(Qt::AlignCenter);
    cell->setFixedHeight(WindowHelper::adaptiveSize(40));
    cell->setMinimumWidth(1);
    cell->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14)));
    cell->setStyleSheet(QStringLiteral("QLabel{border:1px solid %1;background:%2;color:%3;}")
                            .arg(QColor(CommonColor::greyLight).name(),
                                 QColor(background).name(QColor::HexArgb),
                                 QColor(CommonColor::textColor).name()));
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    return cell;
}

// One receipt of the grid: a tap (touch or mouse) anywhere on it selects it.
class ReceiptGridRow : public QWidget
{
public:
    ReceiptGridRow(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        // A touch reaches it as the mouse press and release the platform makes of it.
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tapped && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

ReceiptListGroupWidget::ReceiptListGroupWidget(ReceiptBloc &bloc, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("receiptListGroup"));
    m_pages = new QStackedLayout(this);

    m_spinner = new QWidget(this);
    auto *spinnerLayout = new QVBoxLayout(m_spinner);
    auto *bar = new QProgressBar(m_spinner);
    bar->setObjectName(QStringLiteral("receiptListProgress"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(WindowHelper::adaptiveSize(160), WindowHelper::adaptiveSize(8));
    spinnerLayout->addWidget(bar, 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);

    m_listPage = new QWidget(this);
    auto *listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto *header = new QWidget(m_listPage);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    for (const ReceiptColumn &column : kReceiptColumns)
        headerRow->addWidget(receiptGridCell(brevane::tr(QString::fromLatin1(column.headerKey)),
                                             CommonColor::greyLight, header),
                             column.flex);
    listLayout->addWidget(header);
    m_scroll = new QScrollArea(m_listPage);
    m_scroll->setObjectName(QStringLiteral("receiptListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    listLayout->addWidget(m_scroll, 1);
    m_netSales = new QLabel(m_listPage);
    m_netSales->setTextFormat(Qt::PlainText);
    m_netSales->setObjectName(QStringLiteral("receiptNetSales"));
    m_netSales->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = NotoSansText::font(WindowHelper::adaptiveSizePro(16), QFont::Bold);
    m_netSales->setFont(bold);
    m_netSales->setContentsMargins(0, WindowHelper::adaptiveSize(8), WindowHelper::adaptiveSize(8),
                                   WindowHelper::adaptiveSize(8));
    listLayout->addWidget(m_netSales);
    m_pages->addWidget(m_listPage);

    m_emptyPage = new QWidget(this);
    m_pages->addWidget(m_emptyPage);

    connect(&bloc, &BlocBase::stateChanged, this, &ReceiptListGroupWidget::refresh);
    refresh();
}

QString ReceiptListGroupWidget::statusText(const Receipt &receipt)
{
    const bool checkBill = receipt.status == ReceiptStatus::CheckBill;
    if (receipt.isDeleted)
        return checkBill ? QStringLiteral("D-C") : QStringLiteral("D");
    return checkBill ? QStringLiteral("C") : QString();
}

QList<QWidget *> ReceiptListGroupWidget::rows() const
{
    QList<QWidget *> out;
    if (!m_rowsHost)
        return out;
    for (QWidget *child : m_rowsHost->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().startsWith(QLatin1String("receiptRow_")))
            out.append(child);
    }
    return out;
}

bool ReceiptListGroupWidget::isSpinning() const
{
    return m_pages->currentWidget() == m_spinner;
}

QString ReceiptListGroupWidget::netSalesText() const
{
    return m_netSales->text();
}

QWidget *ReceiptListGroupWidget::buildRow(const Receipt &receipt, bool selected)
{
    QPointer<ReceiptListGroupWidget> self(this);
    auto *row = new ReceiptGridRow(
        [self, receipt] {
            if (self)
                Q_EMIT self->rowTapped(receipt);
        },
        m_rowsHost);
    row->setObjectName(QStringLiteral("receiptRow_") + QString::number(receipt.checkNumber));
    auto *cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    const QRgb background = selected ? CommonColor::greyLight : CommonColor::white;
    const QString texts[] = {statusText(receipt),
                             QString::number(receipt.checkNumber),
                             receipt.staffName,
                             receipt.displayOpenAt(),
                             receipt.displayTableName(),
                             QString::number(receipt.guest),
                             receiptAmount(receipt.tip),
                             receiptAmount(receipt.billTotalPriceExcludePromotionsAndIncludeTax)};
    for (int i = 0; i < 8; ++i) {
        // The table cell turns green once the receipt has a tip.
        const QRgb cellBackground =
            (i == 4 && receipt.tip > 0) ? CommonColor::malachite : background;
        QLabel *cell = receiptGridCell(texts[i], cellBackground, row);
        cell->setObjectName(QStringLiteral("receiptCell_") + QString::number(i));
        cells->addWidget(cell, kReceiptColumns[i].flex);
    }
    return row;
}

void ReceiptListGroupWidget::refresh()
{
    if (!m_bloc)
        return;
    const ReceiptState &state = m_bloc->state();
    if (holds_alternative<ReceiptLoading>(state)) {
        m_pages->setCurrentWidget(m_spinner);
        return;
    }
    const auto *loaded = get_if<ReceiptLoaded>(&state);
    if (!loaded) {
        m_pages->setCurrentWidget(m_emptyPage);
        return;
    }
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    m_rowsHost = new QWidget;
    m_rowsHost->setObjectName(QStringLiteral("receiptRows"));
    auto *column = new QVBoxLayout(m_rowsHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Receipt &receipt : loaded->receipts) {
        const bool selected = loaded->receipt && *loaded->receipt == receipt;
        column->addWidget(buildRow(receipt, selected));
    }
    column->addStretch(1);
    // The old rows go once control is back in the event loop: this may run inside a row's own
    // tap.
    if (QWidget *previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    m_scroll->setWidget(m_rowsHost);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_netSales->setText(brevane::tr(QStringLiteral("payment.netSale")) + QStringLiteral(": ") +
                        receiptAmount(loaded->total));
    m_pages->setCurrentWidget(m_listPage);
}

} // namespace brevane
