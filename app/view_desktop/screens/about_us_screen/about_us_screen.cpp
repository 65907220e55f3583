/*
 * Shows a titled list of application details and the store name, one row for each title key. The
 * constructor builds the rows, fills them with what is known and then starts an asynchronous read
 * of the package details, which fills them again on arrival. refresh() is the one place that
 * writes the values; it runs at construction, at each show and after that read. Titles, value
 * labels and the values in refresh() are matched by row index alone, so their order must stay the
 * same.
 */
#include "app/view_desktop/screens/about_us_screen/about_us_screen.h"

#include "app/application/pos/pos_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Nothing refers to this object again: its construction during static initialisation is what
// passes on the route and the function that makes a new screen.
const RouteRegistration aboutUsRoute(Routes::aboutUs,
                                     [](const RouteSettings &) { return new AboutUsScreen; });

// The title keys of the rows, in order.
const char *const kRowTitles[AboutUsScreen::kRows] = {"title.appName", "title.appVersion",
                                                      "title.buildNumber", "title.installerStore"};

// A child widget does not paint its palette's Window colour by default, so the fill flag is needed
// as well as the colour.
void setBackground(QWidget *widget, QRgb colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    widget->setPalette(palette);
}

// The label is made without a parent; the layout it is added to gives it one.
QLabel *rowLabel(qreal size, int weight, QRgb colour)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(size), weight));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    return label;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("thinLine"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

// m_pos points at a holder that belongs to the application; the screen borrows it and does not
// delete it.
AboutUsScreen::AboutUsScreen(QWidget *parent) : QWidget(parent), m_pos(&App::instance().posBloc())
{
    setObjectName(QStringLiteral("AboutUsScreen"));
    setBackground(this, CommonColor::greyLight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar());
    column->addWidget(divider());

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("aboutUsRows"));
    setBackground(list, CommonColor::white);
    auto *rows = new QVBoxLayout(list);
    const int margin = WindowHelper::adaptiveSize(24);
    rows->setContentsMargins(margin, 0, margin, 0);
    rows->setSpacing(0);
    // Indexes start at 0 but object names at 1, so row 0 is "aboutUsRow1" with the value
    // "aboutUsValue1". A divider goes in front of each row except the first, which gives n rows n
    // - 1 lines between them.
    for (int row = 0; row < kRows; ++row) {
        auto *tile = new QWidget;
        tile->setObjectName(QStringLiteral("aboutUsRow%1").arg(row + 1));
        auto *lines = new QVBoxLayout(tile);
        const int padding = WindowHelper::adaptiveSize(14);
        lines->setContentsMargins(0, padding, 0, padding);
        lines->setSpacing(WindowHelper::adaptiveSize(4));
        QLabel *title = rowLabel(18, 600, CommonColor::textColor);
        title->setText(brevane::tr(QString::fromLatin1(kRowTitles[row])));
        QLabel *value = rowLabel(16, 400, CommonColor::kTextColor);
        value->setObjectName(QStringLiteral("aboutUsValue%1").arg(row + 1));
        lines->addWidget(title);
        lines->addWidget(value);
        m_titles << title;
        m_values << value;
        if (row > 0)
            rows->addWidget(divider());
        rows->addWidget(tile);
    }
    column->addWidget(list);
    column->addStretch(1);

    // Must come after the loop, because refresh() indexes m_values without a bounds check. The
    // package details come later, so the rows are first filled without waiting for them.
    refresh();
    readPackageInfo();
}

QWidget *AboutUsScreen::buildTitleBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("aboutUsTitleBar"));
    setBackground(bar, CommonColor::white);
    bar->setFixedHeight(WindowHelper::adaptiveSize(64));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(WindowHelper::adaptiveSize(8), 0, WindowHelper::adaptiveSize(24), 0);
    row->setSpacing(WindowHelper::adaptiveSize(8));

    auto *back = new QToolButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setAutoRaise(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setCursor(Qt::PointingHandCursor);
    back->setFixedSize(WindowHelper::adaptiveSize(48), WindowHelper::adaptiveSize(48));
    const QPixmap arrow = AssetImage::load(QStringLiteral("back.png"));
    // If the image cannot be loaded, a left arrow character takes its place, so the button does
    // not end up blank.
    if (!arrow.isNull()) {
        back->setIcon(QIcon(arrow));
        back->setIconSize(QSize(WindowHelper::adaptiveSize(28), WindowHelper::adaptiveSize(28)));
    } else {
        back->setText(QStringLiteral("\u2190"));
        back->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(24), 700));
    }
    // The navigator is looked up at the click, not while building: the bar is built inside the
    // constructor, when the screen may not yet have been placed in a window.
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    m_back = back;

    QLabel *title = rowLabel(22, 700, CommonColor::textColor);
    title->setObjectName(QStringLiteral("aboutUsTitle"));
    title->setText(brevane::tr(QStringLiteral("title.aboutUs")));
    row->addWidget(back);
    row->addWidget(title, 1);
    return bar;
}

// An index below 0 or past the last row gives an empty string; the same goes for rowValue().
QString AboutUsScreen::rowTitle(int row) const
{
    return row >= 0 && row < m_titles.size() ? m_titles[row]->text() : QString();
}

QString AboutUsScreen::rowValue(int row) const
{
    return row >= 0 && row < m_values.size() ? m_values[row]->text() : QString();
}

void AboutUsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Nothing here listens for changes of the store name, so a name changed while the screen was
    // hidden is picked up when it is shown again.
    refresh();
}

void AboutUsScreen::readPackageInfo()
{
    QPointer<AboutUsScreen> self(this);
    // The pointer is passed as a parameter so that it lives in the coroutine across the wait. The
    // screen can be closed before the answer arrives; the pointer is then null and the result is
    // dropped.
    keepWhileAlive(this, [](QPointer<AboutUsScreen> self) -> QCoro::Task<> {
        const PackageInfo package = co_await PackageInfo::fromPlatform();
        if (!self)
            co_return;
        self->m_package = package;
        self->refresh();
    }(self));
}

void AboutUsScreen::refresh()
{
    const QString storeName = m_pos ? m_pos->pos().storeName : QString();
    // Keep this in the order of kRowTitles. A missing holder leaves the store name empty, and an
    // empty entry is shown as "Not set".
    const QString values[kRows] = {m_package.appName, m_package.version, m_package.buildNumber,
                                   storeName};
    for (int row = 0; row < kRows; ++row) {
        const QString shown = values[row].isEmpty() ? QStringLiteral("Not set") : values[row];
        // Writing only a changed text spares the label a needless update, since refresh() runs at
        // every show.
        if (m_values[row]->text() != shown)
            m_values[row]->setText(shown);
    }
}

} // namespace brevane
