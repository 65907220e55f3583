#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QPropertyAnimation;

namespace brevane::mobile {

// A row of pages, one shown at a time, turned by a horizontal swipe (anywhere on the page, tiles
// and elements added to a page later included) or by animateTo().
class OptionPageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTurnMs = 300;

    explicit OptionPageView(QWidget *parent = nullptr);
    void setPages(const QList<QWidget *> &pages, int current);
    int count() const { return int(m_pages.size()); }
    int current() const { return m_current; }
    QWidget *page(int index) const { return m_pages.value(index); }
    // Turns to `index` in 300 ms with an ease-in curve; an index out of range does nothing.
    void animateTo(int index);
    bool isTurning() const;

Q_SIGNALS:
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    void place();

    QWidget *m_strip;
    QList<QWidget *> m_pages;
    int m_current = 0;
    QPropertyAnimation *m_animation;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace brevane::mobile
