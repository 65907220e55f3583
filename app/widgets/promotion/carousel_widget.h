#pragma once

#include <QList>
#include <QScrollArea>

namespace brevane {

// A horizontal carousel of pages (grids of promotion tiles), 400 high, one page filling the
// whole width at a time. It starts at the first page, is dragged or wheeled from page to page,
// always comes to rest on a whole page, and does not wrap from the last page to the first.
class CarouselWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit CarouselWidget(QList<QWidget *> pages, QWidget *parent = nullptr);

    int pageCount() const { return m_pages.size(); }
    int currentPage() const;
    // Moves to `index` (limited to the pages there are), sliding when `animated`.
    void showPage(int index, bool animated = true);

    static constexpr int kHeight = 400;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutPages();

    QList<QWidget *> m_pages;
    QWidget *m_strip;
};

} // namespace brevane
