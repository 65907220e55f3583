#pragma once

#include "app/domain/catalog/category.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGridLayout;

namespace brevane {

class CatalogBloc;

// The categories of a catalog holder, five to a row on a light grey ground: the category that is
// current is highlighted, and a tap (for staff of the order level) selects a category. The panel
// is as high as its rows, each row 0.0755 of the window's height; without categories it takes no
// space. While the catalog loads it shows a progress indicator.
class CategoriesGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CategoriesGroupWidget(CatalogBloc &catalogBloc, QWidget *parent = nullptr);

    static constexpr int kPerRow = 5;
    static constexpr double kRowHeightShare = 0.0755;
    // Rows needed for `count` categories, a partial row counting whole.
    static int rowCount(qsizetype count) { return int((count + kPerRow - 1) / kPerRow); }
    // The panel height for `count` categories in a window `windowHeight` high.
    static int panelHeight(qsizetype count, int windowHeight);

    int cellCount() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuild();
    void updateHeight();
    int windowHeight() const;

    QPointer<CatalogBloc> m_catalog;
    // What the panel shows, so that states that change nothing here leave the cells alone.
    enum class Shown { Nothing, Progress, Grid };
    Shown m_shown = Shown::Nothing;
    QList<Category> m_shownCategories;
    std::optional<Category> m_shownCurrent;
    QWidget *m_grid = nullptr;
    QWidget *m_progress = nullptr;
    int m_cells = 0;
    qsizetype m_count = 0;
};

} // namespace brevane
