#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace brevane {

// The icon-and-label action button of the order and split-bill screens ("send.png",
// "payment.png"): a white box with curved corners, 64 high; the label shows on the desktop only.
// A disabled button is grey and takes no taps. Taps come as clicked().
class CommonButtonWidget : public QAbstractButton
{
    Q_OBJECT
public:
    CommonButtonWidget(QString label, QString icon, bool disabled = false,
                       QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString iconName() const { return m_icon; }
    bool disabled() const { return !isEnabled(); }
    // Whether the label is shown: on the desktop only.
    bool showsLabel() const;
    // The label as drawn at the button's present width: whole, or cut with an ellipsis when even
    // the smallest type does not fit.
    QString shownLabel() const;

    QSize sizeHint() const override;

    // The colour the button is shown on. Once set, the button's face is drawn over it once per
    // look and size and kept; unset, the face is drawn on every paint.
    void setGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct LabelFit
    {
        QFont font;
        qreal width = 0;
        QString text;
    };
    const LabelFit &fitLabel() const;
    void paintFace(QPainter &p) const;

    QString m_label;
    QString m_icon;
    // Fitting the label measures it at one type size after another, so the fit is kept for the
    // room and the type size it was made for; the label does not change.
    mutable LabelFit m_fit;
    mutable qreal m_fitRoom = -1;
    mutable qreal m_fitSize = -1;
    QColor m_ground;
};

} // namespace brevane
