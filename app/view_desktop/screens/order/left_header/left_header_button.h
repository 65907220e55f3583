#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

namespace brevane {

// One action of the order screen's left header: a 40-high image and its 18-size label in a box
// 48 high. The label shows on the desktop only. A disabled button is greyed. The sold-out mode
// look paints it on a blue-grey ground with a white label.
class LeftHeaderButton : public QAbstractButton
{
    Q_OBJECT
public:
    LeftHeaderButton(QString label, QString image, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString imageName() const { return m_image; }
    void setImageName(const QString &image);
    bool isPressedLook() const { return m_pressedLook; }
    void setPressedLook(bool pressed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showsLabel() const;
    void paintLook(QPainter &p) const;

    QString m_label;
    QString m_image;
    bool m_pressedLook = false;
    // The button as last painted and what it was painted from: a frame that repaints the header
    // draws the picture again instead of the rounded box, the scaled image and the label.
    QPixmap m_picture;
    QString m_pictureKey;
};

} // namespace brevane
