#pragma once

#include "app/core/common_color.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace brevane {

// One key of an on-screen keypad: a rectangle of a fixed size showing a label or, with an empty
// label, a picture. Keys never take the keyboard focus, so the pad around them keeps it and
// physical keys keep reaching the pad while staff tap the screen. A tap (or a click) runs the
// key's action.
class KeyButton : public QAbstractButton
{
    Q_OBJECT
public:
    struct Look
    {
        QColor background = Qt::white;
        std::optional<QColor> hover;                // none: no change while hovered
        QColor disabled = QColor(CommonColor::disabled); // background while disabled
        std::optional<QColor> border;               // none: flat
        qreal radius = 0;                           // corner radius; half the side draws a circle
        QFont font;
        QColor textColor = Qt::black;
    };

    // `imagePath` is shown when `label` is empty (a resource path such as ":/images/x.png").
    KeyButton(const QString &label, const QString &imagePath, QSize size,
              std::function<void()> onPressed = {}, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    QString imagePath() const { return m_imagePath; }
    void setOnPressed(std::function<void()> onPressed) { m_onPressed = std::move(onPressed); }
    bool isHovered() const { return m_hovered; }
    // The colour the key is painted in now.
    QColor currentBackground() const;

    // Keypads that lay their keys out from the space they get resize them.
    void setKeySize(QSize size);

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // What the key looks like, drawn on `painter` (the face a paint shows).
    void paintFace(QPainter &painter) const;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_imagePath;
    QPixmap m_image;
    QSize m_size;
    Look m_look;
    std::function<void()> m_onPressed;
    bool m_hovered = false;
};

} // namespace brevane
