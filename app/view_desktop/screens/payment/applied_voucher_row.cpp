/*
 * Assembles one voucher line from left to right in a card: decrease, count, increase, an optional
 * green bar, the texts, an optional edit button and delete. The row keeps no state of its own and
 * calculates nothing: the entry is read while building, the value arrives as finished text, and
 * each button only calls its action. A press therefore does not alter the displayed count; the
 * caller's action has to bring about a row with the new one.
 */
#include "app/view_desktop/screens/payment/applied_voucher_row.h"

#include "app/core/common_color.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Makes one square button of the row. The row is both its parent and the context of the
// connection, so button and handler end with the row. An empty action leaves a button that can be
// pressed but does nothing.
QToolButton *appliedVoucherButton(QWidget *row, const QString &name, const QIcon &icon, int side,
                                  std::function<void()> action)
{
    auto *button = new QToolButton(row);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icon);
    // The icon takes three fifths of the square, rounded down: a side of 40 gives 24.
    button->setIconSize(QSize(side * 3 / 5, side * 3 / 5));
    button->setFixedSize(side, side);
    QObject::connect(button, &QToolButton::clicked, row, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace

DashedCard *createAppliedVoucherRow(const PromotionDTO &entry, int index, const QString &valueText,
                                    const AppliedVoucherRowLook &look,
                                    AppliedVoucherRowActions actions, QWidget *parent)
{
    const int pad = WindowHelper::adaptiveSize(4);
    const int side = look.side;
    // The index counts from 0 and the object names from 1, so index 0 yields
    // "decrease_voucher_1_btn".
    const QString place = QString::number(index + 1);
    // The card gets an empty action, so only the buttons in it act. Selection shows as the fill
    // colour alone.
    auto *row = new DashedCard(
        {}, entry.selected ? QColor::fromRgba(CommonColor::lightBlue) : QColor(Qt::white), false,
        parent);
    auto *cells = new QHBoxLayout(row);
    cells->setContentsMargins(pad, pad, pad, pad);
    cells->setSpacing(2);
    cells->addWidget(appliedVoucherButton(row, QStringLiteral("decrease_voucher_%1_btn").arg(place),
                                          QIcon(AssetImage::load(QStringLiteral("minus-2.png"))),
                                          side, std::move(actions.decrease)));
    auto *count = new QLabel(QString::number(entry.quantity), row);
    count->setTextFormat(Qt::PlainText);
    count->setObjectName(QStringLiteral("voucher_quantity_%1").arg(place));
    count->setAlignment(Qt::AlignCenter);
    count->setFixedSize(side, side);
    count->setFont(NotoSansText::font(look.countFontSize, 700));
    count->setProperty("look", QStringLiteral("voucherCount"));
    cells->addWidget(count);
    cells->addWidget(appliedVoucherButton(row, QStringLiteral("increase_voucher_%1_btn").arg(place),
                                          QIcon(AssetImage::load(QStringLiteral("plus-2.png"))),
                                          side, std::move(actions.increase)));
    if (look.greenMarker) {
        auto *marker = new QLabel(row);
        marker->setTextFormat(Qt::PlainText);
        // The picture is stretched to the padding's width and the buttons' height, whatever its
        // own proportions.
        marker->setPixmap(AssetImage::load(QStringLiteral("rectangle-green-thin.png"))
                              .scaled(pad, side, Qt::IgnoreAspectRatio));
        cells->addWidget(marker);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // An entry may come without its promotion: the name is then blank, and the edit button below
    // is left out.
    TextElement *name = NotoSansText::createBoldText(
        entry.promotion ? entry.promotion->name : QString(), look.nameFontSize);
    name->setObjectName(QStringLiteral("voucher_name_%1").arg(place));
    // Between the count and the buttons the name gets smaller type before it is cut.
    NotoSansText::keepFitted(name, look.nameFontSize, 700);
    texts->addWidget(name);
    TextElement *value =
        NotoSansText::createNormalText(valueText, WindowHelper::adaptiveSizePro(12));
    value->setObjectName(QStringLiteral("voucher_value_%1").arg(place));
    texts->addWidget(value);
    // The texts get the spare width, which keeps the buttons after them at the right edge.
    cells->addLayout(texts, 1);
    // Three conditions must hold: an edit action was given, the promotion is present, and its flag
    // is exactly the text "1". The action is tested here, before it is moved into the button.
    if (actions.edit && entry.promotion && entry.promotion->isPriceChange == QLatin1String("1")) {
        cells->addWidget(appliedVoucherButton(
            row, QStringLiteral("edit_voucher_%1_btn").arg(place),
            VectorIcon::icon(VectorIconKind::Edit, QColor::fromRgba(CommonColor::greyDark)), side,
            std::move(actions.edit)));
    }
    cells->addWidget(appliedVoucherButton(
        row, QStringLiteral("delete_voucher_%1_btn").arg(place),
        VectorIcon::icon(VectorIconKind::Delete, QColor::fromRgba(CommonColor::bittersweet)), side,
        std::move(actions.remove)));
    return row;
}

} // namespace brevane
