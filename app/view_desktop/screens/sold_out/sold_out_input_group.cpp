/*
 * Displays the entry being edited and lets the user pick one of two check types. A tap on a choice
 * does not alter its icon: it sends the type to SoldOutBloc, and the icons change when refresh
 * reads the resulting state. This keeps the two choices exclusive without either knowing of the
 * other. Name, quantity and icons are all renewed together on each state change.
 */
#include "app/view_desktop/screens/sold_out/sold_out_input_group.h"

#include "app/application/sold_out/sold_out_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

// The choice has no icon until setIcon is called; SoldOutInputGroup does so for both through the
// refresh at the end of its constructor.
SoldOutCheckTypeChoice::SoldOutCheckTypeChoice(QString label, std::function<void()> onTap,
                                               QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(WindowHelper::adaptiveSize(44));
}

void SoldOutCheckTypeChoice::setIcon(const QString &icon)
{
    // An unchanged icon needs no repaint, and refresh calls this on each state change.
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void SoldOutCheckTypeChoice::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap counts on release and inside the widget, so a press that is dragged off before
    // letting go does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

void SoldOutCheckTypeChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal side = WindowHelper::adaptiveSizePro(20);
    // The icon is centred vertically: at a scale of 1, a side of 20 in a height of 44 starts at
    // 12. The label then begins at 26 and is cut with an ellipsis at a width of 65.
    const QRectF iconBox(0, (height() - side) / 2, side, side);
    painter.drawPixmap(iconBox.toRect(), AssetImage::load(m_icon));
    painter.setPen(QColor(CommonColor::textColor));
    painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(15)));
    const QRectF labelBox(iconBox.right() + WindowHelper::adaptiveSizePro(6), 0,
                          WindowHelper::adaptiveSizePro(65), height());
    painter.drawText(
        labelBox, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(m_label, Qt::ElideRight, int(labelBox.width())));
}

SoldOutInputGroup::SoldOutInputGroup(SoldOutBloc *soldOutBloc, QWidget *parent)
    : QWidget(parent), m_bloc(soldOutBloc)
{
    setObjectName(QStringLiteral("soldOutInputGroup"));
    setFixedHeight(WindowHelper::adaptiveSize(100));
    auto *row = new QHBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(10);
    row->setContentsMargins(pad, pad / 2, pad / 2, pad / 2);
    auto *left = new QVBoxLayout;
    left->setSpacing(WindowHelper::adaptiveSize(2));
    const qreal size = WindowHelper::adaptiveSizePro(15);
    left->addWidget(NotoSansText::createBoldText(brevane::tr(QStringLiteral("menu.menu")), size));
    m_name = NotoSansText::createNormalText(QString(), size);
    m_name->setObjectName(QStringLiteral("soldOutMenuName"));
    left->addWidget(m_name);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("menu.quantity")), size));
    m_quantity = NotoSansText::createNormalText(QString(), size);
    quantityRow->addWidget(m_quantity, 1);
    left->addLayout(quantityRow);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    QPointer<SoldOutBloc> bloc = m_bloc;
    // Capturing the bare char pointer is sound only because the callers pass string literals,
    // which live as long as the program; a temporary buffer would not do.
    auto choose = [bloc](const char *type) {
        return [bloc, type] {
            if (bloc)
                bloc->add(SelectCheckTypeSoldOutRequest{QString::fromLatin1(type)});
        };
    };
    m_everyday = new SoldOutCheckTypeChoice(brevane::tr(QStringLiteral("everyday")),
                                            choose("everyday"), this);
    m_everyday->setObjectName(QStringLiteral("soldOutEveryday"));
    m_today =
        new SoldOutCheckTypeChoice(brevane::tr(QStringLiteral("today")), choose("today"), this);
    m_today->setObjectName(QStringLiteral("soldOutToday"));
    right->addWidget(m_everyday);
    right->addWidget(m_today);
    auto *rightBox = new QWidget(this);
    // Setting the layout also makes rightBox the parent of both choices, which were created with
    // the group as parent. The box exists to give the column its fixed width.
    rightBox->setLayout(right);
    rightBox->setFixedWidth(WindowHelper::adaptiveSize(110));
    row->addWidget(rightBox);

    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SoldOutInputGroup::refresh);
    refresh();
}

QString SoldOutInputGroup::menuNameText() const
{
    return m_name->text();
}

QString SoldOutInputGroup::quantityText() const
{
    return m_quantity->text();
}

void SoldOutInputGroup::refresh()
{
    // A missing bloc is treated like a bloc with no current row: empty name and both choices
    // unchecked.
    const std::optional<ProductDTO> current = m_bloc ? m_bloc->currentRow() : std::nullopt;
    m_name->setText(current ? current->menuName : QString());
    // The quantity text comes from the bloc and not from the current row, so it does not depend on
    // there being one here.
    m_quantity->setText(m_bloc ? m_bloc->displayQuantityProductDTO() : QString());
    // Without an entry being edited both are unchecked, even when rows are selected.
    const QString type = current ? current->checkType : QString();
    // The two tests are independent exact matches, so any type other than these two strings leaves
    // both icons unchecked.
    m_everyday->setIcon(type == QStringLiteral("everyday") ? QStringLiteral("blue-check.png")
                                                           : QStringLiteral("blue-uncheck.png"));
    m_today->setIcon(type == QStringLiteral("today") ? QStringLiteral("orange-check.png")
                                                     : QStringLiteral("orange-uncheck.png"));
}

} // namespace brevane
