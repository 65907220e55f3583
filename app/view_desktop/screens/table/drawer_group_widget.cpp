/*
 * Lays a side drawer over its parent widget and runs the action behind each entry. The constructor
 * fills a white column through addEntry(), which records every entry under its translation key so
 * that entry() and tapEntry() can find it later. The drawer spans the whole parent: open() takes
 * over the parent's size, and an event filter keeps the two in step while the drawer is visible.
 * Entries that lead to another page go through push(), which can call back once that page has
 * closed.
 */
#include "app/view_desktop/screens/table/drawer_group_widget.h"

#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/table/status_color_dialog.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The drawer's header: the blue gradient with the sun-and-cloud picture.
class FloorDrawerHeader : public QWidget
{
public:
    FloorDrawerHeader() { setFixedHeight(WindowHelper::adaptiveSize(200)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(CommonColor::hover));
        gradient.setColorAt(1, QColor(CommonColor::iceBlue));
        painter.fillRect(rect(), gradient);
        const QPixmap pixmap = AssetImage::load(QStringLiteral("sun_cloud.png"));
        if (!pixmap.isNull())
            painter.drawPixmap(
                AssetImage::fitted(pixmap, QRectF(rect()).adjusted(20, 20, -20, -20)), pixmap,
                pixmap.rect());
    }
};

QPushButton *floorDrawerEntryButton(const QString &key)
{
    auto *button = new QPushButton(brevane::tr(key));
    button->setObjectName(key);
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20)));
    button->setFixedSize(WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(60));
    return button;
}

} // namespace

DrawerGroupWidget::DrawerGroupWidget(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("floorDrawer"));
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("floorDrawerColumn"));
    // A plain child widget paints no background of its own, so without this the dimmed scrim would
    // show between the entries.
    m_column->setAutoFillBackground(true);
    QPalette palette = m_column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_column->setPalette(palette);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, WindowHelper::adaptiveSize(16));
    column->setSpacing(WindowHelper::adaptiveSize(12));
    column->addWidget(new FloorDrawerHeader);

    addEntry(
        column, QStringLiteral("title.cashInOutScreen"),
        [this] { push(Routes::cashInOut, m_actions.onCashInOutClosed); },
        ScreenRoleRequiredName::cashInOut);
    // The setting is read once, while the drawer is built; a later change does not add or remove
    // this entry.
    if (!FileReader::settings()->isOrderListFirst) {
        addEntry(
            column, QStringLiteral("title.orderListScreen"),
            [this] { push(Routes::orderList, m_actions.onOrderListClosed); },
            ScreenRoleRequiredName::orderListScreen);
    }
    addEntry(
        column, QStringLiteral("title.receiptListScreen"),
        [this] { push(Routes::receiptList, {}); }, ScreenRoleRequiredName::receiptListScreen);
    addEntry(
        column, QStringLiteral("title.statusColorDialog"),
        [this] { statusColorDialog(parentWidget()); }, ScreenRoleRequiredName::orderDetail);
    column->addStretch();
    // The last entry leaves the drawer as it is: the pages under it close anyway.
    addEntry(
        column, QStringLiteral("title.topScreen"),
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->popUntil(Navigator::withName(Routes::top));
        },
        std::nullopt, false);

    // The parent must not be null: it is watched for resizes here, and open() and eventFilter()
    // read its rectangle. Hiding explicitly keeps the drawer from appearing together with its
    // parent.
    parent->installEventFilter(this);
    hide();
}

void DrawerGroupWidget::addEntry(QLayout *column, const QString &key, std::function<void()> action,
                                 std::optional<ScreenRoleRequiredName> role, bool closesFirst)
{
    // The drawer hides before the action runs, so a page or dialog does not open with the drawer
    // still showing on the floor.
    auto run = [this, action = std::move(action), closesFirst] {
        if (closesFirst)
            close();
        action();
    };
    QPushButton *button = floorDrawerEntryButton(key);
    QWidget *entry = button;
    if (role) {
        // With a role, the action goes to the wrapper and the button's own click stays unconnected
        // here, so the action is reached through the role check. Without one, the click runs it
        // directly.
        entry = new AuthorizeWrapper(button, *role, AuthorizeWrapper::Options::tap(std::move(run)));
    } else {
        connect(button, &QPushButton::clicked, this, std::move(run));
    }
    entry->setObjectName(key);
    entry->setFixedSize(button->size());
    column->addWidget(entry);
    column->setAlignment(entry, Qt::AlignHCenter);
    // Both lists grow together, so an index found in the keys is valid in the entries; entry()
    // depends on that.
    m_entryKeys << key;
    m_entries << entry;
}

QWidget *DrawerGroupWidget::entry(const QString &key) const
{
    const qsizetype index = m_entryKeys.indexOf(key);
    return index < 0 ? nullptr : m_entries.at(index);
}

void DrawerGroupWidget::tapEntry(const QString &key)
{
    QWidget *widget = entry(key);
    // An unknown key gives a null entry, both casts then yield null, and the call does nothing.
    if (auto *wrapper = qobject_cast<AuthorizeWrapper *>(widget))
        wrapper->tap();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        button->click();
}

void DrawerGroupWidget::push(const QString &route, std::function<void()> onClosed)
{
    Navigator *navigator = Navigator::of(parentWidget());
    if (!navigator)
        return;
    // The pushed page may outlast the drawer. The QPointer turns null when the drawer is
    // destroyed, and the closing callback is then skipped, as it is when none was given.
    QPointer<DrawerGroupWidget> self(this);
    navigator->pushNamed(route, {}, [self, onClosed](const QVariant &) {
        if (self && onClosed)
            onClosed();
    });
}

void DrawerGroupWidget::open()
{
    // The size is taken on each opening because the event filter ignores parent resizes while the
    // drawer is hidden.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void DrawerGroupWidget::close()
{
    hide();
}

void DrawerGroupWidget::resizeEvent(QResizeEvent *)
{
    // The column sits in no layout, so its width and full height are set by hand whenever the
    // drawer changes size.
    m_column->setGeometry(0, 0, WindowHelper::adaptiveSize(300), height());
}

bool DrawerGroupWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DrawerGroupWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on a blank part of the column also propagates up to the drawer, so the position has
    // to be tested before closing.
    if (!m_column->geometry().contains(event->position().toPoint()))
        close();
}

void DrawerGroupWidget::paintEvent(QPaintEvent *)
{
    // The floor shows dimmed behind the drawer.
    QPainter painter(this);
    QColor scrim(Qt::black);
    // 0x8A is 138 of 255, a black of about 54 percent.
    scrim.setAlpha(0x8A);
    painter.fillRect(rect(), scrim);
}

} // namespace brevane
