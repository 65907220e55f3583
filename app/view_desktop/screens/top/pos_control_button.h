#pragma once

#include <QAbstractButton>

#include <optional>

namespace brevane {

// A shift command of the top screen (and a time slot of the daily report): its label in a frame,
// black while it can be pressed, grey while disabled. A disabled button has no action and takes
// no tap. Its background is white, and transparent while hovered or disabled.
class PosControlButton : public QAbstractButton
{
    Q_OBJECT
public:
    PosControlButton(QString label, bool disabled,
                     std::optional<double> width = std::nullopt, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    bool disabled() const { return m_disabled; }
    QColor frameColor() const;
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_label;
    bool m_disabled;
    std::optional<double> m_width;
    bool m_hovered = false;
};

} // namespace brevane
