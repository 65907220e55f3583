/*
 * Shows the number of sold-out entries beside two icons inside a thin frame. The count is read
 * from the bloc again on each state change, so no copy of it is kept apart from the label text.
 * Both icons run the same callback given by the owner; the header itself neither navigates nor
 * changes the bloc.
 */
#include "app/view_desktop/screens/sold_out/sold_out_header.h"

#include "app/application/sold_out/sold_out_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brevane {

namespace {

KeyButton *soldOutHeaderIcon(const QString &image, const QString &name,
                             const std::function<void()> &onLeave, QWidget *parent)
{
    const int side = WindowHelper::adaptiveSize(60);
    auto *button = new KeyButton(QString(), QStringLiteral(":/images/") + image, QSize(side, side),
                                 onLeave, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

SoldOutHeader::SoldOutHeader(SoldOutBloc *soldOutBloc, std::function<void()> onLeave,
                             QWidget *parent)
    : QWidget(parent), m_bloc(soldOutBloc)
{
    setObjectName(QStringLiteral("soldOutHeader"));
    // The extra 2 pixels are the frame's top and bottom lines, which the 1-pixel margins below
    // keep free of the children.
    setFixedHeight(WindowHelper::adaptiveSize(55) + 2);
    auto *row = new QHBoxLayout(this);
    // Inside the grey frame.
    row->setContentsMargins(WindowHelper::adaptiveSize(12), 1, 1, 1);
    row->setSpacing(0);
    m_count = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(18));
    m_count->setObjectName(QStringLiteral("soldOutCount"));
    // The stretch of 1 gives the label all spare width and so pushes the icons to the right edge.
    row->addWidget(m_count, 1, Qt::AlignVCenter);
    m_back =
        soldOutHeaderIcon(QStringLiteral("back.png"), QStringLiteral("soldOutBack"), onLeave, this);
    m_setting = soldOutHeaderIcon(QStringLiteral("setting.png"), QStringLiteral("soldOutSetting"),
                                  onLeave, this);
    row->addWidget(m_back);
    row->addWidget(m_setting);
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SoldOutHeader::refresh);
    refresh();
}

QString SoldOutHeader::countText() const
{
    return m_count->text();
}

void SoldOutHeader::refresh()
{
    const qsizetype count = m_bloc ? m_bloc->numberOfItemsSoldOut() : 0;
    // The namespace is spelled out because a plain tr inside a QWidget member would find
    // QObject::tr first. With three entries the text is the translated label followed by ": 3".
    m_count->setText(brevane::tr(QStringLiteral("menu.numberOfDish")) + QStringLiteral(": ") +
                     QString::number(count));
}

void SoldOutHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(CommonColor::greyBorder), 1));
    // A 1-pixel pen is centred on its path, so the half-pixel inset puts the line inside the
    // outermost pixels: a width of 100 is drawn from 0.5 to 99.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace brevane
