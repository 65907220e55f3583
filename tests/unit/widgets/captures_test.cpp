// Draws every shared element in its states on a 1280x720 page and saves the pictures under the
// test program's folder (captures/elements/), so that a person can look at them; each picture
// must also hold more than a blank page.

#include "app/core/common_color.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/buttons/icon_button_sp.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/fab_circular_menu.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/order/control_button.h"
#include "app/widgets/order/main_header.h"
#include "app/widgets/order/order_item_control_button_widnget.h"
#include "app/widgets/order/order_item_price_separate_widget.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "app/widgets/promotion/carousel_widget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "app/widgets/promotion/wave_widget.h"
#include "app/widgets/vector_icon.h"
#include "tests/support/test_env.h"
#include "tests/unit/widgets/element_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevane;
using namespace brevane::test;

namespace {

// The folder is created with any missing parents, and one that already exists is kept, so a later
// run writes over the pictures of the same names.
QString captureDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + "/captures/elements";
    QDir().mkpath(dir);
    return dir;
}

// A white 1280x720 page with a title and a vertical list of labelled rows.
class Sheet : public QWidget
{
public:
    explicit Sheet(const QString &title)
    {
        // The style rule selects this name, so the background applies to the page and does not
        // cascade to the widgets placed on it.
        setObjectName("sheet");
        // A QWidget subclass does not paint a style sheet background unless this attribute is set.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet("#sheet{background:#FAFAFA;}");
        // save() requires exactly this size.
        resize(1280, 720);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(24, 16, 24, 16);
        m_column->setSpacing(10);
        m_column->addWidget(NotoSansText::createBoldText(title, 22));
    }
    // Adds one captioned line and takes the widgets into the page. A non-zero `stretchAfter` puts
    // the spare width behind them so they stay at the left; zero leaves that width to the widgets
    // themselves.
    void row(const QString &caption, QList<QWidget *> widgets, int stretchAfter = 1)
    {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        QWidget *label = NotoSansText::createNormalText(caption, 13, {QColor(0xFF757575)});
        // A fixed caption width lines the rows up: after the 24 margin, the 190 caption and the 12
        // spacing, the first widget of each row starts at x = 226.
        label->setFixedWidth(190);
        line->addWidget(label);
        for (QWidget *w : widgets)
            line->addWidget(w);
        if (stretchAfter)
            line->addStretch(1);
        // Attaching the line to the page's layout also makes the page the parent of its widgets,
        // so they are destroyed with it and callers need not delete them.
        m_column->addLayout(line);
    }
    // To be called after the last row: the stretch takes the spare height at the bottom, which
    // would otherwise spread between the rows.
    void finish() { m_column->addStretch(1); }
    QVBoxLayout *column() { return m_column; }

private:
    // Owned by the page, since it was created as the page's own layout.
    QVBoxLayout *m_column;
};

// Shows the page, lets pending events run, then grabs it, checks it and writes it out. The page
// must be complete by then, apart from motion that is meant to be caught halfway.
void save(QWidget &sheet, const QString &name)
{
    sheet.show();
    pumpEvents(30);
    const QImage image = sheet.grab().toImage();
    // The grabbed image is measured in device pixels, so a display scale of 2 would give 2560x1440
    // and fail here. A failed assertion leaves only this function: nothing is saved and the
    // calling test is marked as failed.
    ASSERT_EQ(image.size(), QSize(1280, 720));
    // More than the background: some pixel differs from the top-left one.
    bool drawn = false;
    // The corner lies within the page margins, so it shows plain background.
    const QRgb first = image.pixel(0, 0);
    // Samples every seventh pixel both ways and stops at the first difference: at most 103 rows of
    // 183 points, 18,849 in place of 921,600. Something smaller than the step can slip between the
    // points, but a title or a button does not.
    for (int y = 0; y < image.height() && !drawn; y += 7)
        for (int x = 0; x < image.width() && !drawn; x += 7)
            drawn = image.pixel(x, y) != first;
    EXPECT_TRUE(drawn) << name.toStdString();
    // The picture is written even when the check for content has failed, so it can still be looked
    // at.
    EXPECT_TRUE(image.save(captureDir() + "/" + name + ".png")) << name.toStdString();
}

// Builds an order line at a unit price of 1500 with totals that follow the quantity: 2 gives a
// total of 3000 and a tax of 300, and -2 gives -3000 and -300. `negative` only sets the flag, so
// the caller passes the negative quantity as well.
OrderItem sampleLine(const QString &name, qint64 quantity, bool selected, bool negative,
                     bool service, const QString &taxType)
{
    OrderItem line;
    auto product = std::make_shared<Product>();
    product->name = name;
    // The tax type and rate are set on the product and again on the line, so a cell finds the same
    // values whichever of the two it reads.
    product->taxType = taxType;
    product->taxValue = 10;
    line.product = product;
    line.taxType = taxType;
    line.taxValue = 10;
    line.quantity = quantity;
    line.price = 1500;
    line.totalPrice = 1500.0 * quantity;
    line.totalTax = 150.0 * quantity;
    line.selected = selected;
    line.isNegative = negative;
    line.serviceFlag = service;
    return line;
}

TEST(Captures, Buttons)
{
    Sheet sheet("Shared buttons");
    const QStringList labels{"Vietnam", "Japan", "Other"};
    const QStringList values{"VN", "JP", "OT"};
    // The empty braces stand for no callback, as these toggles are only drawn. This row and the
    // two after it show the three starting states: nothing given, a known value, and one that is
    // not in the list.
    sheet.row("Toggle, no value", {new SelectOneToggleButton(3, labels, {}, values)});
    sheet.row("Toggle, Japan", {new SelectOneToggleButton(3, labels, {}, values, "JP")});
    sheet.row("Toggle, unknown value", {new SelectOneToggleButton(3, labels, {}, values, "XX")});
    auto *send = new CommonButtonWidget("Send", "send.png");
    send->setFixedWidth(180);
    auto *pay = new CommonButtonWidget("Pay", "payment.png", true);
    pay->setFixedWidth(180);
    sheet.row("Action, enabled / disabled", {send, pay});
    // Builds a cash button at a fixed size, so the row's layout cannot stretch one more than
    // another and the states can be compared side by side.
    auto money = [](const QString &label, qint64 q, bool selected) {
        auto *m = new MoneyButtonWidget(label, q, selected);
        m->setFixedSize(260, 56);
        return m;
    };
    // The middle button has a quantity without being selected, so its colours can be told apart
    // from those of the empty one and the selected one.
    sheet.row("Cash notes: 0, 3, selected",
              {money("1,000", 0, false), money("5,000", 3, false), money("10,000", 1, true)});
    // The fixed 170x70 size is the point of this helper: a long text such as "Matcha latte extra
    // large" has to adapt to the button instead of widening it.
    auto gradient = [](const QString &text, const QColor &color, bool selected) {
        QWidget *label = NotoSansText::createBoldText(text, 16);
        auto *g = new GradientButton(color, label, selected);
        g->setFixedSize(170, 70);
        return g;
    };
    sheet.row("Gradient: 3 colours, selected",
              {gradient("Pho Bo", QColor("#42A5F5"), false),
               gradient("Spring rolls", QColor("#66BB6A"), false),
               gradient("Matcha latte extra large", QColor("#FFA726"), false),
               gradient("Selected", QColor("#42A5F5"), true)});
    sheet.row("Round icon, dialog buttons",
              {new IconButtonSP(VectorIcon::icon(VectorIconKind::Edit, Qt::black)),
               new DialogButton("OK", DialogButton::Kind::Primary),
               new DialogButton("Cancel", DialogButton::Kind::Secondary),
               new DialogButton("Apply the whole amount", DialogButton::Kind::Primary)});
    sheet.finish();
    save(sheet, "buttons");
}

TEST(Captures, OrderLineCells)
{
    Sheet sheet("Order-line cells and control buttons");
    // Puts the cells of one order line side by side: the control if there is one, then quantity,
    // name and price. `payment` chooses which of the two price cells is used.
    auto rowOf = [](const OrderItem &line, bool payment, QWidget *control) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        // No margins and no spacing, so the cells touch and together read as one continuous line.
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // A null control means the row starts directly with the quantity cell.
        if (control)
            h->addWidget(control);
        h->addWidget(new OrderItemQuantitySeparateWidget(line));
        // Only the name cell has a stretch factor, so it takes the width the other cells leave.
        h->addWidget(new OrderItemProductNameSeparateWidget(line), 1);
        if (payment)
            h->addWidget(new OrderItemPriceSeparateWidgetInPayment(line, 0));
        else
            h->addWidget(new OrderItemPriceSeparateWidget(line, 0));
        // One width for each assembled line, so the cells can be compared from row to row.
        row->setFixedWidth(640);
        return row;
    };
    OrderItem withTopping = sampleLine("Pho Bo", 2, false, false, true, "price_after_tax");
    OrderItem egg = sampleLine("Egg", 2, false, false, false, "price_before_tax");
    // sampleLine() gave the egg the standard 1500 and 3000, so its unit price and total are
    // replaced together: 2 at 200 make 400.
    egg.menuName = "Egg";
    egg.price = 200;
    egg.totalPrice = 400;
    // Attached before the line is handed to its cells, which receive it in their constructors.
    withTopping.toppingItems.append(egg);
    sheet.row("Plain",
              {rowOf(sampleLine("Spring rolls", 1, false, false, false, "price_before_tax"), false,
                     nullptr)});
    sheet.row("With topping and marks", {rowOf(withTopping, false, nullptr)});
    // The quantity and the flag both mark the reduction: -2 at 1500 makes a total of -3000.
    OrderItem reduction = sampleLine("Pho Bo", -2, false, true, false, "price_before_tax");
    sheet.row("Reduction", {rowOf(reduction, false, nullptr)});
    OrderItem selected = sampleLine("Green tea", 3, true, false, false, "price_before_tax");
    // The control gets two callbacks that do nothing, but they are there, unlike the empty ones in
    // the next row.
    sheet.row("Selected, forward control",
              {rowOf(selected, false,
                     new OrderItemControlButtonWidnget([] {}, [] {},
                                                       OrderItemControlButtonType::forward))});
    // Here both callbacks are empty functions, which is how this row puts the control into the
    // state its caption names.
    sheet.row(
        "No sub-receipt chosen",
        {rowOf(sampleLine("Sake", 1, false, false, false, "price_before_tax"), false,
               new OrderItemControlButtonWidnget({}, {}, OrderItemControlButtonType::forward))});
    // The one row that asks for the payment price cell, combined with the reverse control.
    sheet.row("Reverse, payment price",
              {rowOf(sampleLine("Beer", 2, false, false, true, "price_after_tax"), true,
                     new OrderItemControlButtonWidnget([] {}, [] {},
                                                       OrderItemControlButtonType::reverse))});
    auto *edit = new ControlButton(VectorIconKind::Edit, 15, Qt::white, Qt::black);
    auto *remove = new ControlButton(VectorIconKind::Delete, 15, QColor(0xFFF44336), Qt::white);
    sheet.row("Sub-receipt header buttons", {edit, remove});
    sheet.finish();
    save(sheet, "order_cells");
}

TEST(Captures, PanelHeadersAndCategoryTiles)
{
    Sheet sheet("Panel headers and promotion category tiles");
    // One entry per panel: its colour, its two image names and its title. The title also decides
    // the last argument of the header and the caption of the row.
    const struct
    {
        QRgb color;
        const char *icon;
        const char *decoration;
        const char *title;
    } headers[] = {
        {CommonColor::malachite, "cash.png", "decoration-1.png", "Cash"},
        {CommonColor::yellowOrange, "voucher.png", "decoration-2.png", "Voucher"},
        {CommonColor::bittersweet, "item-discount.png", "decoration-3.png", "Item discount"},
        {CommonColor::fuchsiaBlue, "bill-discount.png", "decoration-4.png", "Bill discount"}};
    for (const auto &h : headers) {
        // The last argument is true for each header except "Voucher", the one captioned as
        // proportional.
        QWidget *header = createMainHeader(QColor(h.color), h.icon, h.decoration, h.title,
                                           QString(h.title) != "Voucher");
        header->setFixedWidth(560);
        sheet.row(QString(h.title) == "Voucher" ? "Header, proportional" : "Header", {header});
    }
    auto *hovered = new CategoryPromotionWidget(
        "Card", [] {}, false, "payment.png");
    // The enter event is sent by hand, so the tile takes its hovered look without a mouse pointer.
    // sendEvent() delivers it before returning and does not take ownership, so an event on the
    // stack is enough.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    // The three buttons share one container, so they are laid out within 420 pixels and not across
    // the whole row.
    auto *headerRow = new QWidget;
    auto *headerLayout = new QHBoxLayout(headerRow);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(new HeaderButtonWidget("table.png", "A1"));
    headerLayout->addWidget(new HeaderButtonWidget("guests.png", "4"));
    // An empty text together with an explicit width, next to two buttons that are given no width.
    headerLayout->addWidget(new HeaderButtonWidget("guests.png", "", 70));
    headerRow->setFixedWidth(420);
    sheet.row("Header buttons (last 70 wide)", {headerRow});
    // Builds a promotion tile of a fixed size. The selected state is passed as a function that the
    // tile can ask, and that function captures the flag by value because it outlives this call.
    auto promotion = [](std::function<void()> onTap, const QString &upper, const QString &lower,
                        bool selected, std::optional<double> quantity, const QString &color,
                        const QString &text) {
        auto *tile = new PromotionWidget(
            std::move(onTap), upper, lower, [selected] { return selected; }, quantity, color, text);
        tile->setFixedSize(150, 80);
        return tile;
    };
    // The four tiles cover different inputs: no quantity or colours, a quantity with both colours,
    // a long title on a selected tile with no text colour, and a tile with an empty tap callback.
    sheet.row(
        "Promotion tiles",
        {promotion([] {}, "Cash", "", false, std::nullopt, "", ""),
         promotion([] {}, "Voucher 500", "Lunch set", false, 2.0, "42A5F5", "FFFFFF"),
         promotion([] {}, "Member discount for loyal guests", "10 %", true, 1.0, "42A5F5", ""),
         promotion({}, "Card", "Not available", false, std::nullopt, "", "")});
    sheet.row("Category tiles: plain, selected, hovered",
              {new CategoryPromotionWidget(
                   "Cash", [] {}, false, "cash.png"),
               new CategoryPromotionWidget(
                   "Voucher", [] {}, true, "voucher.png"),
               hovered});
    sheet.finish();
    save(sheet, "headers_tiles");
}

TEST(Captures, MotionElements)
{
    // The circular menu closed, growing and open, side by side.
    Sheet sheet("Circular menu (closed, growing, open), expansion tiles, waves, carousel");
    // Three frames 210 wide at x = 0, 220 and 440 fill the 650 exactly, with gaps of 10.
    auto *menus = new QWidget;
    menus->setFixedSize(650, 400);
    // Holds the menus by position without owning them: 0 stays closed, 1 is caught growing, and 2
    // is fully open in the picture.
    std::vector<FabCircularMenu *> created;
    for (int i = 0; i < 3; ++i) {
        auto *frame = new QWidget(menus);
        frame->setGeometry(i * 220, 0, 210, 400);
        frame->setObjectName("frame");
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setStyleSheet("#frame{background:#ECEFF1;}");
        // Each menu needs its own set of buttons, because a widget can have only one parent.
        QList<QWidget *> items;
        for (const char *image : {"printer-border.png", "scan-qr.png", "text.png"}) {
            auto *item = new QPushButton;
            item->setIcon(QIcon(QString(":/images/") + image));
            item->setIconSize(QSize(40, 40));
            item->setFixedSize(50, 50);
            item->setStyleSheet("QPushButton{border:none;background:transparent;}");
            items.append(item);
        }
        auto *menu = new FabCircularMenu(
            items, VectorIcon::icon(VectorIconKind::Close, QColor("#1976D2")),
            QPen(QColor("#BDBDBD"), 1), VectorIcon::icon(VectorIconKind::Menu, QColor("#1976D2")),
            QColor(158, 158, 158, 50), frame);
        // The frame has no layout, so the menu is given the frame's whole area by hand.
        menu->setGeometry(frame->rect());
        created.push_back(menu);
    }
    auto *tiles = new QWidget;
    auto *tilesColumn = new QVBoxLayout(tiles);
    tilesColumn->setContentsMargins(0, 0, 0, 0);
    // Both tiles start out collapsed. This one is left alone, and only `openTile` is toggled once
    // the page is shown.
    auto *closedTile = new ExpansionTile(NotoSansText::createBoldText("Total  12,500", 16),
                                         {NotoSansText::createNormalText("   Tax  1,136", 14)});
    auto *openTile = new ExpansionTile(NotoSansText::createBoldText("Total  12,500", 16),
                                       {NotoSansText::createNormalText("   Subtotal  11,364", 14),
                                        NotoSansText::createNormalText("   Tax  1,136", 14)});
    tilesColumn->addWidget(closedTile);
    tilesColumn->addWidget(openTile);
    auto *waves = new WaveWidget(CustomConfig{{QColor(66, 165, 245, 102), QColor(66, 165, 245)},
                                              {1000000, 1000000},
                                              {0.15, 0.2}},
                                 QSize(300, 140), QColor(66, 165, 245, 77));
    tilesColumn->addWidget(waves);
    tilesColumn->addStretch(1);
    // Together with the menus this fits the page: 226 before the first widget, 650 for the menus,
    // 12 spacing and 330 here end at 1218, inside the right margin at 1256.
    tiles->setFixedWidth(330);
    // The empty caption still takes its 190 pixels, so this row lines up with the others.
    sheet.row("", {menus, tiles}, 0);

    QList<QWidget *> pages;
    // Two pages of six tiles, numbered on across the pages: "Promo 1" to "Promo 6", then "Promo 7"
    // to "Promo 12".
    for (int p = 0; p < 2; ++p) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        for (int i = 0; i < 6; ++i)
            grid->addWidget(
                new CategoryPromotionWidget(
                    QString("Promo %1").arg(p * 6 + i + 1), [] {}, false, "voucher.png"),
                0, i);
        pages.append(page);
    }
    auto *carousel = new CarouselWidget(pages);
    carousel->setFixedHeight(120);
    // No stretch after the carousel, so it takes all the width beside the caption.
    sheet.row("Carousel (first page)", {carousel}, 0);
    sheet.finish();
    // Shown before anything starts to move, so the animations run on a visible page; the show()
    // inside save() then changes nothing.
    sheet.show();
    // The right menu and the tile start first and get the long pump, so they can finish before the
    // middle menu begins.
    created[2]->open();
    openTile->toggleExpansion();
    pumpEvents(720);
    // The middle one is caught while its ring grows.
    created[1]->open();
    pumpEvents(150);
    // Confirms that the right menu reports itself open before the picture is taken, and ends the
    // test if it does not in time. The middle menu keeps growing during any wait here, so the wait
    // has to stay short for it to be caught halfway.
    ASSERT_TRUE(waitUntil([&] { return created[2]->opened(); }, 3000));
    save(sheet, "motion");
}

} // namespace
