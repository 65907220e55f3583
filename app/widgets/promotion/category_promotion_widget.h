#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace brevane {

// One tile of a promotion category (or of a cash type on the cash screens): a picture above the
// title in a 100 by 85 box with a thick grey frame while selected; light blue under the pointer.
// Its object name is "category_promotion_widget_" followed by the title.
class CategoryPromotionWidget : public QWidget
{
    Q_OBJECT
public:
    CategoryPromotionWidget(QString title, std::function<void()> onTap, bool selected,
                            QString image, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool selected() const { return m_selected; }
    // Marks the tile selected or not and repaints it.
    void setSelected(bool selected);
    bool hovered() const { return m_hovered; }
    // The frame's width: 3 while selected, else 1.
    int borderWidth() const { return m_selected ? 3 : 1; }
    QColor background() const;
    // The title's type: 16 where the title fits the tile, smaller for a longer one down to
    // kLeastTitleScale of that; only a title still too wide then ends in an ellipsis.
    QFont titleFont() const;
    // The title as painted with titleFont().
    QString shownTitle() const;
    static constexpr double kLeastTitleScale = 0.7;

    QSize sizeHint() const override;

protected:
    // The room the title has under the picture.
    qreal titleWidth() const;
    void paintEvent(QPaintEvent *event) override;
    void paintFace(QPainter &p) const;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    bool m_selected;
    QString m_image;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace brevane
