#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <QPointer>

#include <functional>
#include <optional>

class QTimer;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The page of an empty list: the translation of "noData.noDataToDisplay" and under it, in
// italics, "clientNotification.pullToRefresh", centred in all the height it is given. Although
// there is nothing to scroll, the page can be pulled down (by touch, mouse or the wheel): a pull
// far enough shows the refresh indicator until the awaited `onRefresh` has completed.
class PullRefreshNoData : public QWidget
{
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<>()>;
    // How far the page must be pulled to refresh, in logical pixels.
    static constexpr int kTriggerDistance = 60;

    explicit PullRefreshNoData(Refresh onRefresh, QWidget *parent = nullptr);

    bool isRefreshing() const { return m_refreshing; }
    // How far the page is pulled now.
    int pullDistance() const { return m_pull; }
    // Runs the refresh as a pull does (nothing while one runs).
    void refresh();

Q_SIGNALS:
    void refreshFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    static QCoro::Task<> run(QPointer<PullRefreshNoData> self, QCoro::Task<> refreshing);
    void setPull(int distance);
    void placeTexts();

    Refresh m_onRefresh;
    QWidget *m_texts;
    QTimer *m_spin;
    int m_pull = 0;
    int m_angle = 0;
    std::optional<qreal> m_pressY;
    bool m_refreshing = false;
};

} // namespace brevane::mobile
