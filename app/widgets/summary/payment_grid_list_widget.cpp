/*
 * Shows the cash lines of one payment type as pages of money buttons under a header, and redraws
 * them when the holders or the available height change. The header follows the payment master, the
 * body follows the cash holder, and the two are rebuilt separately. The body's height gives the
 * rows per page, the rows give the page sizes, and the pages go into a new pager. A tap changes
 * nothing here directly: it sends a selection event, and the holder's state change brings the
 * redraw. m_builtRows remembers the row count last built, so resizes that leave it unchanged cost
 * nothing.
 */
#include "app/widgets/summary/payment_grid_list_widget.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// Decides whether the panel has a header; for other types rebuildHeader() leaves it hidden.
bool isCashStatus(const QString &status)
{
    return status == QLatin1String("Cash") || status == QLatin1String("CashIn") ||
           status == QLatin1String("CashOut");
}

} // namespace

PaymentGridListWidget::PaymentGridListWidget(QString screenStatus, PaymentMasterBloc *paymentMaster,
                                             CashInOutBloc *cashInOut, QWidget *parent)
    : QWidget(parent), m_screenStatus(std::move(screenStatus)), m_paymentMaster(paymentMaster),
      m_cashInOut(cashInOut)
{
    setObjectName(QStringLiteral("paymentGridList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QWidget;
    new QHBoxLayout(m_header);
    layout->addWidget(m_header);
    m_body = new QWidget;
    // The body takes the height it is given; its pages are cut to fit it, not the other way.
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    // The rows follow the body's own height, which the page bar below it changes too.
    m_body->installEventFilter(this);
    layout->addWidget(m_body, 1);
    // Which page of how many: twenty-odd notes and coins do not fit one page of a small screen,
    // and the staff must see that there are more.
    m_pageBar = new QWidget;
    m_pageBar->setObjectName(QStringLiteral("paymentGridPageBar"));
    auto *bar = new QHBoxLayout(m_pageBar);
    bar->setContentsMargins(0, 0, 0, 0);
    const qreal textSize = WindowHelper::adaptiveSizePro(16);
    const auto arrow = [&](const QString &text, const QString &name, int step) {
        auto *button = new QPushButton(text);
        button->setObjectName(name);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        QFont font = button->font();
        font.setPixelSize(int(WindowHelper::adaptiveSizePro(22)));
        font.setBold(true);
        button->setFont(font);
        button->setFixedSize(WindowHelper::adaptiveSize(44), WindowHelper::adaptiveSize(32));
        // The slot outlives the constructor, so it captures the step by value. The pager is looked
        // up at each click because rebuildBody() replaces it.
        connect(button, &QPushButton::clicked, this, [this, step] {
            if (m_pager)
                m_pager->showPage(m_pager->currentPage() + step);
        });
        return button;
    };
    m_previous = arrow(QStringLiteral("\u2039"), QStringLiteral("paymentGridPrevious"), -1);
    m_next = arrow(QStringLiteral("\u203A"), QStringLiteral("paymentGridNext"), 1);
    m_pageText = NotoSansText::createBoldText(QString(), textSize);
    m_pageText->setObjectName(QStringLiteral("paymentGridPage"));
    bar->addStretch(1);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageText);
    bar->addWidget(m_next);
    bar->addStretch(1);
    // Its place is kept with a single page too: the rows are worked out from the body's height
    // once, not again when the bar comes or goes.
    QSizePolicy barPolicy = m_pageBar->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_pageBar->setSizePolicy(barPolicy);
    m_pageBar->hide();
    layout->addWidget(m_pageBar);
    if (m_paymentMaster)
        connect(m_paymentMaster, &BlocBase::stateChanged, this,
                &PaymentGridListWidget::rebuildHeader);
    if (m_cashInOut)
        connect(m_cashInOut, &BlocBase::stateChanged, this, [this] {
            // A state change can alter lines without altering the row count, which would make
            // rebuildBody() return early. rowsPerPage() never gives -1, so this value forces the
            // redraw.
            m_builtRows = -1;
            rebuildBody();
        });
    // Only the header is built here. The body has no settled height yet; its first pages come with
    // a resize or a state change.
    rebuildHeader();
}

// Takes 20 off the height and counts whole cells in the rest. With cells of 70, a height of 300
// gives 280 / 70 = 4 rows, 299 gives 3, and 89 gives 0. The first test also keeps a zero cell
// height out of the division.
int PaymentGridListWidget::rowsPerPage(double height, double cellHeight)
{
    if (cellHeight <= 0 || height <= 20)
        return 0;
    return int(std::floor((height - 20) / cellHeight));
}

// Fills pages in order and leaves the remainder to the last: 23 lines at 2 rows make pages of 8, 8
// and 7. No lines give no pages. The early return for zero rows matters, because the loop would
// otherwise never advance.
QList<int> PaymentGridListWidget::pageSizes(int count, int rows)
{
    QList<int> sizes;
    const int perPage = rows * kColumns;
    if (perPage <= 0)
        return sizes;
    for (int start = 0; start < count; start += perPage)
        sizes.append(std::min(perPage, count - start));
    return sizes;
}

void PaymentGridListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuildBody();
}

bool PaymentGridListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the body as well as the widget itself, as the body can change height while the outer
    // size stays the same. The event is passed on, so the body still handles its own resize.
    if (watched == m_body && event->type() == QEvent::Resize)
        rebuildBody();
    return QWidget::eventFilter(watched, event);
}

void PaymentGridListWidget::rebuildHeader()
{
    QLayout *layout = m_header->layout();
    // Taking an item out of a layout does not delete its widget, so both are deleted here.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_headerText.clear();
    if (!isCashStatus(m_screenStatus) || !m_paymentMaster) {
        m_header->hide();
        return;
    }
    // An unknown category still shows the header, with an empty name.
    const Promotion *category = m_paymentMaster->categoryOfType(m_screenStatus);
    m_headerText = category ? category->name : QString();
    const int side = WindowHelper::adaptiveSize(28);
    auto *image = new QLabel;
    image->setTextFormat(Qt::PlainText);
    const QPixmap picture = AssetImage::load(QStringLiteral("cash.png"));
    if (!picture.isNull())
        image->setPixmap(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Without a picture the label has no width but keeps its height, so the header is as tall as
    // with one.
    image->setFixedSize(picture.isNull() ? QSize(0, side) : QSize(side, side));
    layout->addWidget(image);
    layout->addWidget(
        NotoSansText::createBoldText(m_headerText, WindowHelper::adaptiveSizePro(18)));
    static_cast<QHBoxLayout *>(layout)->addStretch(1);
    m_header->show();
}

// Replaces the whole body: remembers the page, clears the old pager, picks this type's lines, cuts
// them into pages and goes back to the remembered page. Each early return after the clearing
// leaves an empty grid with a null pager and a hidden page bar.
void PaymentGridListWidget::rebuildBody()
{
    const int rows = rowsPerPage(m_body->height(), WindowHelper::adaptiveSizePro(kCellHeight));
    if (rows == m_builtRows)
        return;
    m_builtRows = rows;
    // A redraw after a tap keeps the page the staff was on.
    const int shownPage = m_pager ? m_pager->currentPage() : 0;
    QLayout *layout = m_body->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The rebuild may run inside a tap on one of these very buttons, when the holder
            // answers at once. The old widgets are therefore hidden now and deleted later, from
            // the event loop.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_pager = nullptr;
    // The list must not go on offering buttons that are waiting for deletion.
    m_buttons.clear();
    m_pageBar->hide();
    if (!m_cashInOut)
        return;
    QList<CashInOut> shown;
    for (const CashInOut &line : m_cashInOut->lines()) {
        if (line.paymentType == m_screenStatus)
            shown.append(line);
    }
    // Below one row there is no page to fill; the grid stays empty until it has room.
    const QList<int> sizes = pageSizes(int(shown.size()), rows);
    if (sizes.isEmpty())
        return;
    const QString selected = m_cashInOut->selectedCode();
    const int gap = WindowHelper::adaptiveSize(8);
    QList<QWidget *> pages;
    int index = 0;
    for (int pageSize : sizes) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(gap, gap, gap, gap);
        grid->setSpacing(gap);
        for (int i = 0; i < pageSize; ++i, ++index) {
            const CashInOut &line = shown[index];
            // Copied because the slot outlives both `shown` and this loop.
            const QString code = line.paymentCode;
            QPointer<CashInOutBloc> bloc = m_cashInOut;
            auto select = [bloc, code] {
                if (bloc)
                    bloc->add(UpdateSelectedCashInOutItemEvent{code});
            };
            // The test for an empty selection keeps a line without a code from being marked when
            // nothing is selected.
            auto *button = new MoneyButtonWidget(line.paymentName, line.quantity,
                                                 !selected.isEmpty() && selected == code);
            // The button's two signals share one action, so a tap on the quantity selects the line
            // as well.
            connect(button, &MoneyButtonWidget::tapped, this, select);
            connect(button, &MoneyButtonWidget::quantityTapped, this, select);
            button->setObjectName(QStringLiteral("moneyButton_") + code);
            grid->addWidget(button, i / kColumns, i % kColumns);
            m_buttons.append(button);
        }
        // Rows of a short page keep the height of a full one.
        for (int r = 0; r < rows; ++r)
            grid->setRowStretch(r, 1);
        // Equal stretch on all four columns keeps the cells of a page with fewer than four lines
        // as narrow as the others.
        for (int c = 0; c < kColumns; ++c)
            grid->setColumnStretch(c, 1);
        pages.append(page);
    }
    m_pager = new CarouselWidget(pages);
    m_pager->setObjectName(QStringLiteral("paymentGridPager"));
    // If adaptiveSizePro() left sizes unchanged, a row would take 250 / 3.5 + 16, about 87. A body
    // 300 high has 4 rows, which would ask for 349, so the limit below brings the pager down to
    // 300.
    const double pagerHeight = (WindowHelper::adaptiveSizePro(250) / 3.5 + 16) * rows;
    // The pager never asks for more height than the body has: the rows come from that height.
    m_pager->setMinimumHeight(0);
    m_pager->setMaximumHeight(std::min(int(pagerHeight), m_body->height()));
    layout->addWidget(m_pager);
    m_pager->showPage(shownPage, false);
    static_cast<QVBoxLayout *>(layout)->addStretch(1);
    // Listening to the scroll bar covers each way of moving the pages with one connection. It is
    // made after the page is restored, so the bar is brought up to date by the call that follows.
    connect(m_pager->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &PaymentGridListWidget::updatePageBar);
    updatePageBar();
}

void PaymentGridListWidget::updatePageBar()
{
    const int pages = m_pager ? m_pager->pageCount() : 0;
    m_pageBar->setVisible(pages > 1);
    if (pages <= 1)
        return;
    // The return above guarantees at least two pages, so the range is valid. The clamp keeps the
    // text within the count: page 0 of 2 reads "1 / 2", with the previous arrow disabled and the
    // next one enabled.
    const int page = std::clamp(m_pager->currentPage(), 0, pages - 1);
    m_pageText->setText(QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page < pages - 1);
}

} // namespace brevane
