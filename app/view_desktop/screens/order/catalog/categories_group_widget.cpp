/*
 * Draws the category buttons from the catalog holder's state and sends a tap back to that holder
 * as an event. Each state change runs rebuild(), which reduces the state to one of three displays,
 * returns at once if that display is already up, and otherwise deletes the old child and builds a
 * new one. The height is not left to the layout: updateHeight() fixes it from the category count
 * and the window's height, so m_count and m_progress must be current before it runs.
 */
#include "app/view_desktop/screens/order/catalog/categories_group_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEvent>
#include <QGridLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

CategoriesGroupWidget::CategoriesGroupWidget(CatalogBloc &catalogBloc, QWidget *parent)
    : QWidget(parent), m_catalog(&catalogBloc)
{
    setObjectName(QStringLiteral("categoriesGroup"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(CommonColor::greyLight));
    setPalette(ground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_catalog, &BlocBase::stateChanged, this, &CategoriesGroupWidget::rebuild);
    // The signal reports only later changes, so the state the holder already has is shown by this
    // first call.
    rebuild();
}

int CategoriesGroupWidget::panelHeight(qsizetype count, int windowHeight)
{
    // The total is rounded, not each row: 7 categories in a window 720 high need 2 rows, and 720 *
    // 0.0755 * 2 = 108.72 gives 109, where two rows rounded singly would give 108.
    return int(std::lround(windowHeight * kRowHeightShare * rowCount(count)));
}

int CategoriesGroupWidget::windowHeight() const
{
    const QWidget *top = WindowHelper::window() ? WindowHelper::window() : window();
    return top ? top->height() : 720;
}

void CategoriesGroupWidget::updateHeight()
{
    setFixedHeight(m_progress ? WindowHelper::adaptiveSize(48)
                              : panelHeight(m_count, windowHeight()));
}

bool CategoriesGroupWidget::event(QEvent *event)
{
    // The rows follow the window's height, which may change after the panel was built.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        updateHeight();
    return QWidget::event(event);
}

void CategoriesGroupWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fixing the height may resize the panel again from here. It settles because setting an
    // unchanged fixed height does nothing.
    updateHeight();
}

void CategoriesGroupWidget::rebuild()
{
    if (!m_catalog)
        return;
    const CatalogState &state = m_catalog->state();
    const bool fetching = holds_alternative<CatalogFetching>(state);
    const bool failed = holds_alternative<CatalogFetchFailure>(state);
    const CatalogView &shownView = viewOf(state);
    // Failure is tested before the categories, so a failed load shows nothing even if its view
    // still holds some.
    const Shown wanted = fetching                                   ? Shown::Progress
                         : failed || shownView.categories.isEmpty() ? Shown::Nothing
                                                                    : Shown::Grid;
    // Progress and Nothing have no content to compare; a grid must also match in its categories
    // and its current one. A state that changes only the products therefore keeps the buttons.
    if (wanted == m_shown &&
        (wanted != Shown::Grid || (m_shownCategories == shownView.categories &&
                                   m_shownCurrent == shownView.selectedCategory)))
        return;
    m_shown = wanted;
    m_shownCategories = wanted == Shown::Grid ? shownView.categories : QList<Category>{};
    m_shownCurrent = wanted == Shown::Grid ? shownView.selectedCategory : std::nullopt;
    // Deleting a child also takes it out of the layout. The pointers are cleared because
    // updateHeight() reads m_progress: left set, it would give the grid the indicator's height.
    delete m_grid;
    m_grid = nullptr;
    delete m_progress;
    m_progress = nullptr;
    m_cells = 0;
    m_count = 0;
    if (holds_alternative<CatalogFetching>(state)) {
        auto *progress = new QProgressBar(this);
        progress->setObjectName(QStringLiteral("categoriesProgress"));
        // An empty range turns the bar into a busy indicator, as the load reports no progress
        // here.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumWidth(WindowHelper::adaptiveSize(200));
        layout()->addWidget(progress);
        layout()->setAlignment(progress, Qt::AlignCenter);
        m_progress = progress;
        progress->show();
        updateHeight();
        return;
    }
    // Reached only when the display changes, so a failure that arrives while nothing is shown is
    // not logged.
    if (const auto *failure = get_if<CatalogFetchFailure>(&state)) {
        qCInfo(lcViewDesktop).noquote() << "categories not loaded:" << failure->error;
        updateHeight();
        return;
    }
    const CatalogView &view = viewOf(state);
    m_count = view.categories.size();
    // With no categories the count is 0, which folds the panel to height 0 before the return
    // below.
    updateHeight();
    if (view.categories.isEmpty())
        return;

    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("gridview_categories"));
    auto *grid = new QGridLayout(m_grid);
    const int gap = WindowHelper::adaptiveSize(2);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);
    const std::optional<Category> &current = view.selectedCategory;
    QPointer<CatalogBloc> catalog = m_catalog;
    for (qsizetype i = 0; i < view.categories.size(); ++i) {
        const Category &category = view.categories[i];
        const bool selected = current && *current == category;
        auto *name = NotoSansText::createBoldText(
            category.name, WindowHelper::adaptiveSizePro(16),
            {.color = selected ? QColor(CommonColor::textColor) : category.textColor(),
             .maxLines = 2,
             .textAlign = Qt::AlignHCenter});
        auto *button = new GradientButton(category.buttonColor(), name, selected);
        // The tap keeps its own copy of the category and a QPointer to the holder, so it depends
        // neither on the state that built the button nor on the holder still existing.
        auto *cell =
            new AuthorizeWrapper(button, ScreenRoleRequiredName::orderDetail,
                                 AuthorizeWrapper::Options::tap([catalog, category] {
                                     if (catalog)
                                         catalog->add(GetListSubCategoryRequested{category});
                                 }),
                                 m_grid);
        cell->setObjectName(QStringLiteral("category_") + QString::number(i));
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Filled row by row: index 7 lands in row 1, column 2.
        grid->addWidget(cell, int(i / kPerRow), int(i % kPerRow));
        ++m_cells;
    }
    // A partial last row keeps the cells of a full row's width.
    for (int c = 0; c < kPerRow; ++c)
        grid->setColumnStretch(c, 1);
    layout()->addWidget(m_grid);
    m_grid->show();
}

} // namespace brevane
