#pragma once

#include "app/core/box_decoration.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace brevane {

// The look of a payment panel's header bar: white, a grey line at the bottom and a soft shadow in
// the panel's colour.
struct HeaderDecoration
{
    QColor color;
    QColor bottomBorderColor;
    qreal bottomBorderWidth = 1;
    BoxShadow shadow;

    void paint(QPainter &painter, const QRectF &rect) const;
    bool operator==(const HeaderDecoration &) const = default;
};

HeaderDecoration createHeaderDecoration(const QColor &color);

// The header bar that tops every payment panel of the payment and check-bill screens: a strip of
// the panel's colour, its icon, its title and a decoration picture at the right end.
class MainHeader : public QWidget
{
    Q_OBJECT
public:
    MainHeader(QColor color, QString icon, QString decoration, QString title,
               bool isFillHeight = true, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    const HeaderDecoration &decoration() const { return m_decoration; }
    bool isFillHeight() const { return m_isFillHeight; }
    // Where the parts are drawn, for checking the layout.
    QRectF stripRect() const;
    QRectF iconRect() const;
    QRectF titleRect() const;
    QRectF decorationRect() const;

    static constexpr int kBarHeight = 60;

    // The colour the header is shown on. Once set, the bar is drawn over it once per look and
    // size and kept; unset, it is drawn on every paint.
    void setGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF bar() const;
    void paintFace(QPainter &p) const;

    QColor m_color;
    QString m_icon;
    QString m_decorationImage;
    QString m_title;
    bool m_isFillHeight;
    HeaderDecoration m_decoration;
    QColor m_ground;
};

// The header bar of a payment panel ("cash.png" with "decoration-1.png" and the like).
QWidget *createMainHeader(const QColor &color, const QString &icon, const QString &decoration,
                          const QString &title, bool isFillHeight = true);

} // namespace brevane
