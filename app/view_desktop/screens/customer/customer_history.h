#pragma once

#include "app/domain/pos.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QVariantAnimation;

namespace brevane {

class CustomerBloc;

// The history panel of the selected customer: two tabs, point movements and purchases, over a
// two-page view that slides to the page of the tab chosen (200 ms) and can be swiped. A spinner
// shows while the holder prepares the histories.
class CustomerHistory : public QWidget
{
    Q_OBJECT
public:
    CustomerHistory(CustomerBloc *customerBloc, Pos pos, QWidget *parent = nullptr);

    // 0: points, 1: purchases.
    int tabIndex() const { return m_tabIndex; }
    // Chooses a tab as a tap on it does: the page slides there; the current tab does nothing.
    void selectTab(int index);
    bool isLoading() const { return m_loading; }
    QAbstractButton *tabButton(int index) const;
    // The two pages side by side; the view shows the page at `pageOffset()`.
    QWidget *page(int index) const;
    double pageOffset() const { return m_offset; }
    QVariantAnimation *pageAnimation() const { return m_animation; }

    static constexpr int kSlideMs = 200;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void fillPages();
    void placePages();
    void setOffset(double offset);
    void refreshTabs();
    void fitHeight();

    QPointer<CustomerBloc> m_bloc;
    Pos m_pos;
    int m_tabIndex = 0;
    bool m_loading = false;
    double m_offset = 0; // 0 shows page 0, 1 shows page 1
    QWidget *m_spinner = nullptr;
    QWidget *m_tabs = nullptr;
    QAbstractButton *m_tabButtons[2] = {nullptr, nullptr};
    QWidget *m_viewport = nullptr;
    QWidget *m_pages[2] = {nullptr, nullptr};
    QVariantAnimation *m_animation = nullptr;
    // A horizontal drag on the pages: where it started and the offset then.
    std::optional<QPointF> m_dragStart;
    double m_dragStartOffset = 0;
};

} // namespace brevane
