/*
 * Draws the function menu as a two-column grid of tiles, limited to entries whose feature is in
 * the fetched feature list. A change of the feature state leads to rebuild, which compares the
 * wanted entries with those on show and replaces the tiles only if they differ. A tap goes to
 * open, which requests the entry's route by signal or shows a notice when it has none, so
 * navigation is left to whoever listens.
 */
#include "app/view_mobile/screens/top/function_list.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"

#include <QGridLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// The cell height includes the margins above and below: a tile is 100 - 2 * 10 = 80 high, and with
// the grid's vertical gap of 20 the rows repeat every 100.
constexpr int kCellHeight = 100;
constexpr int kVerticalMargin = 10;
constexpr int kColumnGap = 5;

} // namespace

FunctionTile::FunctionTile(FunctionInApp entry, QWidget *parent)
    : QAbstractButton(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("functionTile"));
    setText(m_entry.name);
    setCursor(Qt::PointingHandCursor);
    setFont(NotoSansText::font(16));
    setFixedHeight(kCellHeight - 2 * kVerticalMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FunctionTile::sizeHint() const
{
    // The width is a preference, as the size policy lets the tile grow with its column; the height
    // equals the fixed one.
    return {160, kCellHeight - 2 * kVerticalMargin};
}

void FunctionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    BoxOutline outline = boxDecorationCommon();
    // The fill turns grey while the tile is pressed, which is its feedback to the touch.
    if (isDown())
        outline.fill = QColor(CommonColor::grey300);
    outline.paint(painter, QRectF(rect()));
    painter.setPen(QColor(CommonColor::textColor));
    painter.setFont(font());
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}

FunctionList::FunctionList(AppFeatureBloc &features, QWidget *parent)
    : QWidget(parent), m_features(&features), m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("FunctionList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2 * kColumnGap);
    m_grid->setVerticalSpacing(2 * kVerticalMargin);
    column->addSpacing(kVerticalMargin);
    column->addLayout(m_grid);
    column->addStretch(1);
    connect(&features, &BlocBase::stateChanged, this, &FunctionList::rebuild);
    rebuild();
}

void FunctionList::rebuild()
{
    // The list the store last fetched holds while it is read again; the tiles are made anew only
    // when the entries change, so a tile under a finger is not taken away by a read.
    QList<FunctionInApp> shown;
    // Before the first successful fetch the list stays empty, so no tiles show.
    if (m_features && m_features->hasFetched()) {
        QSet<QString> fetchedIds;
        for (const AppFeature &feature : m_features->features())
            fetchedIds.insert(feature.featureId);
        // Looping over the menu rather than the features keeps the menu's order, whatever order
        // the features arrive in.
        for (const FunctionInApp &entry : functionInAppList()) {
            if (fetchedIds.contains(entry.featureCode))
                shown.append(entry);
        }
    }
    QStringList codes;
    for (const FunctionInApp &entry : std::as_const(shown))
        codes.append(entry.featureCode);
    // Codes are compared in order. On the first run with nothing to show both lists are empty, so
    // this returns without touching the grid.
    if (codes == m_shownCodes && m_tiles.size() == shown.size())
        return;
    m_shownCodes = codes;
    for (FunctionTile *tile : std::as_const(m_tiles)) {
        m_grid->removeWidget(tile);
        // Hidden at once but deleted later, because the rebuild may have been set off from this
        // tile's own click.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    for (const FunctionInApp &entry : std::as_const(shown)) {
        auto *tile = new FunctionTile(entry, this);
        const int index = int(m_tiles.size());
        // Fills row by row: index 0 goes to row 0, column 0, and index 3 to row 1, column 1.
        m_grid->addWidget(tile, index / 2, index % 2);
        // The entry is captured by value because the local list ends with this call while the tile
        // lives on.
        connect(tile, &QAbstractButton::clicked, this, [this, entry] { open(entry); });
        m_tiles.append(tile);
    }
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
}

void FunctionList::open(const FunctionInApp &entry)
{
    // The route alone decides; the comingSoon mark is not consulted here.
    if (!entry.route.isEmpty()) {
        Q_EMIT routeRequested(entry.route);
        return;
    }
    // An entry without a screen, the notification entry among them, says so.
    SnackBar::hideCurrent();
    (new SnackBar(brevane::tr(QStringLiteral("noData.commingSoon"))))->showOn();
}

} // namespace brevane::mobile
