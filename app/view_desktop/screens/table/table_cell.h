#pragma once

#include "app/core/shared_enums.h"
#include "app/domain/table/table.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

// One table of the floor as a card: a strip in the status colour with the status label, the
// table's name scaled to fit, and a row with the guest count and the start time. The floor, the
// status legend and the table chooser draw their tables with it. A press calls `onTap`.
class TableCell : public QWidget
{
    Q_OBJECT
public:
    TableCell(QColor color, QString label, QString name, qint64 guest, QString startTime,
              QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QString label() const { return m_label; }
    QString name() const { return m_name; }
    // "-" below one guest.
    QString guestText() const;
    QString startTime() const { return m_startTime; }

    // Shows another table's content in this card; repaints only when something differs.
    void setContent(QColor color, const QString &label, const QString &name, qint64 guest,
                    const QString &startTime);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // A grey frame around the card (a chosen table in the chooser).
    void setFramed(bool framed);
    bool isFramed() const { return m_framed; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintCard(QPainter &p) const;
    // The card without its texts (shadow, white box, status strip, guest box): the same for
    // every cell of one size and colour, so the cells share one picture of it.
    QPixmap cardGround() const;
    void paintGround(QPainter &p) const;
    void forgetPicture();

    QColor m_color;
    QString m_label;
    QString m_name;
    qint64 m_guest;
    QString m_startTime;
    bool m_framed = false;
    std::function<void()> m_onTap;
    // The card as last painted: a floor repaints its cells far more often than they change (a
    // refresh with nothing new, the loading bar shown and hidden, a picture of the window), and
    // copying a picture costs a fraction of drawing the rounded shapes and fitted texts again.
    // Made again when the content, the size or the screen scale changes, unless a card of that
    // look was painted lately (for this cell or another).
    QPixmap m_picture;
    double m_pictureScale = 0;
};

// The cell of one table (colour, status label, name, guest count, start time).
TableCell *createChild(QColor color, const QString &label, const QString &name, qint64 guest,
                       const QString &startTime, QWidget *parent = nullptr);

} // namespace brevane
