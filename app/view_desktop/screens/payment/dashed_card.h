#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace brevane {

// The dashed card of the payment screen's right column (applied payments, reductions and their
// placeholders): a dashed outline around an optional fill, with a light shadow when raised.
// A card with a tap action takes taps (mouse or touch) anywhere on it.
class DashedCard : public QWidget
{
    Q_OBJECT
public:
    explicit DashedCard(std::function<void()> onTap = {}, QColor fill = Qt::transparent,
                        bool raised = false, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    bool isTappable() const { return bool(m_onTap); }
    QColor fill() const { return m_fill; }
    // The colour the card is shown on, when one opaque colour lies all under it: its face is then
    // drawn once per look and size and kept. Invalid (as by default) paints it every time.
    void setGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintFace(QPainter &p) const;

    std::function<void()> m_onTap;
    QColor m_ground;
    QColor m_fill;
    bool m_raised;
    bool m_pressed = false;
};

} // namespace brevane
