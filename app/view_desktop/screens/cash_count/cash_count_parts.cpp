/*
 * Builds the pieces shared by the cash counting screens and drives their refresh. A screen first
 * takes its row and a placeholder column from cashCountRow. When its payment masters change state,
 * followCashCountMasters updates the caller's types and shown type, then calls `redraw`, which is
 * where a screen can call replaceCashCountCentre. The widget pointers are passed by reference, so
 * after a swap the caller's own members already point at the new widgets.
 */
#include "app/view_desktop/screens/cash_count/cash_count_parts.h"

#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/summary/screen_status_button.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QPushButton>

namespace brevane {

namespace {

// 64 high whatever its label, so that a picture and a whole label fit.
class CashCountActionButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override
    {
        // The width still comes from the label and icon; only the height is fixed.
        return {QPushButton::sizeHint().width(), WindowHelper::adaptiveSize(64)};
    }
    // Equal to the hint, so that a layout short of room cannot squeeze the label.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

void fillCashCountBackground(QWidget *screen)
{
    // A child widget does not paint its Window colour by default, so the palette alone would show
    // nothing.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(CommonColor::greyLight));
    screen->setPalette(palette);
}

QHBoxLayout *cashCountRow(QWidget *screen, QWidget *&statusColumn)
{
    auto *row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // An empty widget of width 0 rather than nothing at all, since replaceCashCountCentre needs a
    // widget in the layout to swap out.
    statusColumn = new QWidget;
    statusColumn->setFixedWidth(0);
    row->addWidget(statusColumn);
    return row;
}

QPushButton *cashCountBackButton(QWidget *screen, double height)
{
    auto *back = new QPushButton(brevane::tr(QStringLiteral("action.back")));
    back->setObjectName(QStringLiteral("backButton"));
    back->setMinimumSize(WindowHelper::adaptiveSize(96), WindowHelper::adaptiveSize(height));
    back->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    // The navigator is looked up at the tap, not at building time, when the screen may not yet be
    // inside one. With `screen` as context the connection ends with the screen.
    QObject::connect(back, &QPushButton::clicked, screen, [screen] {
        if (Navigator *navigator = Navigator::of(screen))
            navigator->pop();
    });
    return back;
}

int cashCountDecimalDigits(const Pos &pos)
{
    // 0 when the POS has no currency or the currency has no origin, so amounts are then shown
    // whole.
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

QPushButton *cashCountActionButton(const QString &label, const QString &image)
{
    auto *button = new CashCountActionButton(label);
    const QPixmap picture = AssetImage::load(image);
    // Without a picture the button keeps its label alone.
    if (!picture.isNull()) {
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(WindowHelper::adaptiveSize(36), WindowHelper::adaptiveSize(36)));
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18)));
    // Each single arg fills the lowest marker left: the border colour takes both places of %1, the
    // radius takes %2. The last call fills %3 to %6 in order: text, hover, disabled and, for the
    // normal background, white.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %6; border: 1px solid %1; "
                                         "border-radius: %2px; color: %3; }"
                                         "QPushButton:hover { background: %4; }"
                                         "QPushButton:disabled { background: %5; color: %1; }")
                              .arg(QColor::fromRgba(CommonColor::greyBorder).name())
                              .arg(WindowHelper::adaptiveSize(8))
                              .arg(QColor::fromRgba(CommonColor::textColor).name(),
                                   QColor::fromRgba(CommonColor::lightBlue).name(),
                                   QColor::fromRgba(CommonColor::disabled).name(),
                                   QColor::fromRgba(CommonColor::white).name()));
    return button;
}

QWidget *guardedCashCountAction(const QString &key, const QString &label, const QString &image,
                                ScreenRoleRequiredName role, std::function<void()> action)
{
    // The button gets no click handler of its own; the action goes to the wrapper alone. The key
    // is set on the wrapper too, so a lookup by name finds the wrapper, not the button.
    auto *wrapper = new AuthorizeWrapper(cashCountActionButton(label, image), role,
                                         AuthorizeWrapper::Options::tap(std::move(action)));
    wrapper->setObjectName(key);
    return wrapper;
}

void replaceCashCountCentre(QWidget *&statusColumn, QLayout *statusRow, MasterPaymentWidget *&panel,
                            QLayout *panelRow, const QList<Promotion> &types,
                            const QString &shownType, double total,
                            const MasterPaymentWidget::Holders &holders,
                            std::function<void(const QString &)> onTypeChosen)
{
    // With one type there is nothing to choose: the column is 0 wide. With two it is 122 wide
    // before scaling.
    const bool choice = types.size() >= 2;
    auto *status = choice ? static_cast<QWidget *>(new ScreenStatusButton(
                                holders.cashInOut, std::move(onTypeChosen), shownType, types))
                          : new QWidget;
    status->setFixedWidth(choice ? WindowHelper::adaptiveSize(122) : 0);
    // replaceWidget neither hides nor deletes the old widget, so both follow here. Deletion is
    // deferred because this call can come from a type button inside the old column.
    statusRow->replaceWidget(statusColumn, status);
    statusColumn->hide();
    statusColumn->deleteLater();
    statusColumn = status;

    auto *fresh = new MasterPaymentWidget(shownType, total, holders);
    panelRow->replaceWidget(panel, fresh);
    // The old panel lives on until the event loop deletes it, and hiding it does not end its
    // connections.
    QObject::disconnect(holders.keyboard, nullptr, panel, nullptr);
    panel->hide();
    panel->deleteLater();
    panel = fresh;
}

void followCashCountMasters(PaymentMasterBloc &paymentMaster, CashInOutBloc *cashInOut,
                            const Pos &pos, const QStringList &acceptedTypes, bool keepCountedLines,
                            QList<Promotion> &types, QString &shownType,
                            const std::function<void()> &redraw)
{
    const PaymentMasterState &state = paymentMaster.state();
    if (const auto *tabs = get_if<FetchPaymentTabSuccess>(&state)) {
        types = PaymentMasterBloc::acceptedCategories(tabs->categories, acceptedTypes);
        // With no accepted type the shown type stays as it was, and the screen is still redrawn.
        if (!types.isEmpty())
            shownType = types.first().type;
        // Comes after both references are written, because the caller's redraw reads them.
        redraw();
        paymentMaster.add(FetchPaymentList{types});
    } else if (const auto *data = get_if<FetchPaymentMasterDataSuccess>(&state)) {
        // With `keepCountedLines` set and lines already there, the event is skipped and only the
        // redraw happens.
        if (cashInOut && (!keepCountedLines || cashInOut->isInitial()))
            cashInOut->add(ParsePaymentMasterDataToCashInOutEvent{data->masters(), pos});
        redraw();
    }
}

} // namespace brevane
