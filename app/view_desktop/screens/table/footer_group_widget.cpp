/*
 * Draws the strip at the bottom of the floor from the floor bloc's state and turns clicks there
 * into events for that bloc. The menu pill and the scroll area are made once, while the area
 * buttons are made anew on each state change, so labels and highlight follow the bloc and not the
 * click. A click adds a fetch event for its area, then hands the key to the owner's callback.
 */
#include "app/view_desktop/screens/table/footer_group_widget.h"

#include "app/application/table/table_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace brevane {

namespace {

// The menu's hamburger picture on a light grey pill.
class FloorMenuPill : public QWidget
{
public:
    FloorMenuPill() { setFixedSize(sizeHint()); }

    QSize sizeHint() const override
    {
        return {WindowHelper::adaptiveSize(90), WindowHelper::adaptiveSize(50)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(CommonColor::greyLight));
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        const QPixmap pixmap = AssetImage::load(QStringLiteral("hamb.png"));
        // The picture gets a centred square of 60% of the height: on a 90 by 50 pill the side is
        // 30 and the box starts at (30, 10). Without a picture the bare pill remains.
        const double side = height() * 0.6;
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        if (!pixmap.isNull())
            painter.drawPixmap(AssetImage::fitted(pixmap, box), pixmap, pixmap.rect());
    }
};

// One area of the footer, highlighted with the blue gradient while it is the current area.
class FloorAreaButton : public QAbstractButton
{
public:
    // The highlight is fixed for the button's life, as a change of area brings new buttons.
    // Painting reads the member, so changing the "highlighted" property later does not alter the
    // look.
    FloorAreaButton(const QString &text, bool highlighted) : m_highlighted(highlighted)
    {
        setText(text);
        setCheckable(false);
        setFixedSize(WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(60));
        setProperty("highlighted", highlighted);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_highlighted) {
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, QColor(CommonColor::hover));
            gradient.setColorAt(1, QColor(CommonColor::iceBlue));
            painter.fillRect(rect(), gradient);
        } else {
            painter.fillRect(rect(), Qt::white);
        }
        painter.setPen(QColor(CommonColor::greyLight));
        // A one-pixel pen outlines one pixel more than the rectangle's width and height, so a 180
        // by 60 button needs a 179 by 59 rectangle to show its right and bottom edges.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20)));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_highlighted;
};

} // namespace

FooterGroupWidget::FooterGroupWidget(TableBloc &floor, std::function<void()> openDrawer,
                                     std::function<void(const QString &)> setCurrentAreaKey,
                                     QWidget *parent)
    : QWidget(parent), m_floor(floor), m_setCurrentAreaKey(std::move(setCurrentAreaKey))
{
    setObjectName(QStringLiteral("floorFooter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(WindowHelper::adaptiveSize(8), 0, 0, 0);
    m_menu = new AuthorizeWrapper(new FloorMenuPill, ScreenRoleRequiredName::expandMenu,
                                  AuthorizeWrapper::Options::tap(std::move(openDrawer)));
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    row->addWidget(m_scroll, 1);
    // The signal reports later changes only; the direct call after it shows the state already
    // held, and needs m_scroll to exist.
    connect(&m_floor, &BlocBase::stateChanged, this, &FooterGroupWidget::rebuild);
    rebuild();
}

void FooterGroupWidget::rebuild()
{
    // The listed buttons belong to the old strip, which setWidget() deletes below, so a pointer
    // taken from areaButtons() must not be kept across floor states.
    m_areaButtons.clear();
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WindowHelper::adaptiveSize(4));
    const QString current = m_floor.currentAreaKey().value_or(QString());
    for (const QString &key : areaKeysOf(m_floor.state())) {
        // A key of no known area (tables of an unknown tag) is labelled with the key itself.
        QString name = key;
        for (const TableArea &area : m_floor.areas()) {
            if (area.tagNumber == key) {
                name = area.tagName;
                break;
            }
        }
        auto *button = new FloorAreaButton(name, key == current);
        button->setProperty("areaKey", key);
        connect(button, &QAbstractButton::clicked, this, [this, key] {
            m_floor.add(FetchingTableByAreaRequested{key});
            if (m_setCurrentAreaKey)
                m_setCurrentAreaKey(key);
        });
        row->addWidget(button);
        m_areaButtons.append(button);
    }
    // With few areas the strip is widened to the scroll area; the stretch takes the spare room and
    // keeps the buttons at the left.
    row->addStretch();
    m_scroll->setWidget(strip);
    // The bar first shows its end.
    QPointer<QScrollArea> scroll(m_scroll);
    // The new strip may not be laid out yet, which would leave the bar's maximum out of date, so
    // the move waits for the event loop. Each rebuild does this again.
    QTimer::singleShot(0, m_scroll, [scroll] {
        if (scroll)
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    });
}

} // namespace brevane
