#include "app/view_desktop/screens/check_bill_screen/check_bill_cash_panel.h"

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

constexpr double kCashTileMaxWidth = 250;
constexpr double kCashTileRatio = 3;
constexpr double kCashIconButton = 50;

constexpr double kCashTileLeastHeight = 40;

// One page of denominations. Its tiles take the height the page is given, up to the height of
// their width to height ratio and down to a least height, so that every denomination of the
// page stays in view and none covers another.
class CheckBillDenominationPage : public QWidget
{
public:
    CheckBillDenominationPage(int columns, int tileHeight)
        : m_columns(columns), m_tileHeight(tileHeight)
    {
        m_grid = new QGridLayout(this);
        m_grid->setSpacing(WindowHelper::adaptiveSize(8));
    }
    void add(QWidget *tile)
    {
        m_grid->addWidget(tile, m_tiles.size() / m_columns, m_tiles.size() % m_columns);
        m_tiles.append(tile);
        fitTiles();
    }
    void finish() { m_grid->setRowStretch(m_grid->rowCount(), 1); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitTiles();
    }

private:
    void fitTiles()
    {
        const int rows = int((m_tiles.size() + m_columns - 1) / m_columns);
        if (rows == 0)
            return;
        const QMargins margins = m_grid->contentsMargins();
        const int room =
            height() - margins.top() - margins.bottom() - (rows - 1) * m_grid->verticalSpacing();
        const int least = WindowHelper::adaptiveSize(kCashTileLeastHeight);
        const int fitted =
            height() > 0 ? std::clamp(room / rows, least, m_tileHeight) : m_tileHeight;
        for (QWidget *tile : std::as_const(m_tiles)) {
            tile->setMinimumHeight(0);
            tile->setFixedHeight(fitted);
        }
    }

    int m_columns;
    int m_tileHeight;
    QGridLayout *m_grid;
    QList<QWidget *> m_tiles;
};

// The denomination mode switch: blue while on.
class CheckBillCashModeToggle : public QWidget
{
public:
    CheckBillCashModeToggle(bool on, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_on(on), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("useCashType"));
        setCursor(Qt::PointingHandCursor);
        // Wide enough for the switch and its whole label.
        const int height = WindowHelper::adaptiveSize(44);
        const QFontMetrics metrics(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        const int label =
            metrics.horizontalAdvance(brevane::tr(QStringLiteral("action.useCashType")));
        setFixedSize(int((height - WindowHelper::adaptiveSize(8)) * 1.8) +
                         WindowHelper::adaptiveSize(24) + label,
                     height);
    }
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = height() - WindowHelper::adaptiveSize(8);
        const QRectF knob(WindowHelper::adaptiveSize(4), WindowHelper::adaptiveSize(4), side * 1.8,
                          side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? QColor::fromRgba(CommonColor::pictonBlue) : QColor(Qt::black));
        painter.drawRoundedRect(knob, side / 2.0, side / 2.0);
        painter.setBrush(Qt::white);
        const double dot = side - WindowHelper::adaptiveSizePro(8);
        const double x = m_on ? knob.right() - dot - WindowHelper::adaptiveSizePro(4)
                              : knob.left() + WindowHelper::adaptiveSizePro(4);
        painter.drawEllipse(QRectF(x, knob.top() + WindowHelper::adaptiveSizePro(4), dot, dot));
        painter.setPen(NotoSansText::defaultColor());
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
        painter.drawText(QRectF(knob.right() + WindowHelper::adaptiveSize(8), 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         brevane::tr(QStringLiteral("action.useCashType")));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    bool m_on;
    std::function<void()> m_onTap;
};

QPushButton *checkBillCashButton(const QString &image, const QString &fallback, const QString &name,
                                 std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    const int side = WindowHelper::adaptiveSize(kCashIconButton);
    button->setFixedSize(side, side);
    const QPixmap pixmap = AssetImage::load(image);
    if (!pixmap.isNull()) {
        button->setIcon(QIcon(pixmap));
        button->setIconSize(QSize(side - 12, side - 12));
    } else {
        button->setText(fallback);
        button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(22), 700));
    }
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

} // namespace

CheckBillCashPanel::CheckBillCashPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc,
                                       QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_keyboardBloc(keyboardBloc)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    column->addWidget(
        createMainHeader(QColor::fromRgba(CommonColor::cerulean), QStringLiteral("cash.png"),
                         QStringLiteral("decoration-1.png"), bloc->selectedType(), false));
    QPointer<CheckBillBloc> holder = m_bloc;
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addStretch();
    toggleRow->addWidget(new CheckBillCashModeToggle(
        bloc->useCashType(),
        [holder] {
            if (holder)
                holder->add(CheckBillToggleCashTypeRequest{});
        },
        this));
    column->addLayout(toggleRow);
    column->addWidget(buildDenominations(), 1);
    column->addWidget(buildBottom());
}

QWidget *CheckBillCashPanel::buildDenominations()
{
    const PromotionPageMap pages =
        visit([](const auto &s) { return s.promotionPages; }, m_bloc->state());
    if (pages.isEmpty() || m_bloc->hasSubType())
        return new QWidget(this);
    QPointer<CheckBillBloc> holder = m_bloc;
    QList<QWidget *> carouselPages;
    const int maxWidth = WindowHelper::adaptiveSize(kCashTileMaxWidth);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        // The centre's width: this panel is not laid out yet.
        const QWidget *centre = parentWidget();
        const int available =
            std::max(1, (centre && centre->width() > 100 ? centre->width()
                                                         : WindowHelper::adaptiveSize(850)) -
                            2 * WindowHelper::adaptiveSize(8));
        const int columns = std::max(1, int(std::ceil(double(available) / maxWidth)));
        const int tileHeight = int((available / columns) / kCashTileRatio);
        auto *page = new CheckBillDenominationPage(columns, tileHeight);
        for (const PromotionPtr &promotion : it.value()) {
            auto *tile =
                new MoneyButtonWidget(promotion->name, promotion->quantity, promotion->isSelected);
            connect(tile, &MoneyButtonWidget::tapped, this, [holder, promotion] {
                if (holder)
                    holder->add(CheckBillDenominationPressed{promotion});
            });
            connect(tile, &MoneyButtonWidget::quantityTapped, this, [holder, promotion] {
                if (holder)
                    holder->add(CheckBillSelectCashRequest{promotion});
            });
            tile->setObjectName(QStringLiteral("moneyButton_") + promotion->code);
            page->add(tile);
        }
        page->finish();
        carouselPages.append(page);
    }
    auto *carousel = new CarouselWidget(carouselPages, this);
    // The denominations take what the keypad leaves: the panel fits the window.
    carousel->setMinimumHeight(0);
    carousel->setMaximumHeight(QWIDGETSIZE_MAX);
    carousel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return carousel;
}

QWidget *CheckBillCashPanel::buildBottom()
{
    QPointer<CheckBillBloc> holder = m_bloc;
    QPointer<KeyboardBloc> keypad = m_keyboardBloc;
    auto *bottom = new QWidget(this);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(WindowHelper::adaptiveSize(12), 0, WindowHelper::adaptiveSize(12),
                            WindowHelper::adaptiveSize(8));

    auto *left = new QVBoxLayout;
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addStretch();
    const auto send = [holder](auto event) {
        return [holder, event] {
            if (holder)
                holder->add(event);
        };
    };
    if (m_bloc->useCashType()) {
        quantityRow->addWidget(
            checkBillCashButton(QStringLiteral("cancel.png"), QStringLiteral("\u2715"),
                                QStringLiteral("cash_delete_quantity"),
                                send(CheckBillDeleteCashQuantityRequest{}), bottom));
        quantityRow->addWidget(checkBillCashButton(
            QStringLiteral("minus.png"), QStringLiteral("\u2212"), QStringLiteral("cash_decrease"),
            send(CheckBillDecreaseCashRequest{}), bottom));
        quantityRow->addWidget(checkBillCashButton(QStringLiteral("plus.png"), QStringLiteral("+"),
                                                   QStringLiteral("cash_increase"),
                                                   send(CheckBillIncreaseCashRequest{}), bottom));
    } else {
        quantityRow->addSpacing(WindowHelper::adaptiveSize(kCashIconButton));
    }
    left->addLayout(quantityRow);
    left->addStretch();
    left->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("payment.cash")),
                                                 WindowHelper::adaptiveSizePro(18)));
    auto *cashRow = new QHBoxLayout;
    auto *cash =
        NotoSansText::createBoldText(m_bloc->displayCash(), WindowHelper::adaptiveSizePro(32));
    cash->setObjectName(QStringLiteral("cash_received"));
    cashRow->addWidget(cash, 1);
    cashRow->addWidget(checkBillCashButton(QStringLiteral("cancel-3.png"), QStringLiteral("\u2715"),
                                           QStringLiteral("cash_clear"),
                                           send(CheckBillDeleteCashRequest{}), bottom));
    left->addLayout(cashRow);
    row->addLayout(left, 1);

    const double total = m_bloc->total();
    row->addWidget(
        new KeyboardActionWidget(
            m_keyboardBloc,
            [keypad, total] {
                // The total, to the nearest whole amount (halves away from zero).
                if (keypad)
                    keypad->add(SetValue{true, KeyboardValue(qint64(std::llround(total)))});
            },
            [keypad] {
                if (keypad)
                    keypad->add(ApplyValue{});
            },
            m_bloc->decimalDigits(), Qt::AlignBottom, Qt::AlignRight, bottom),
        1);
    return bottom;
}

} // namespace brevane
