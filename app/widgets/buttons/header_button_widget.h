#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace brevane {

class AuthorizeWrapper;

// A button of the order screen's header (the table, the guests): a white, grey-framed box 45
// high with a picture above a short label. It takes a flexible share of its row, or exactly
// `width` when that is above 0. Taps go through the order-detail role: `pressed` is emitted at
// once for staff of that level, else after a manager's authorisation.
class HeaderButtonWidget : public QWidget
{
    Q_OBJECT
public:
    HeaderButtonWidget(QString icon, QString label, double width = 0, QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    QString label() const { return m_label; }
    AuthorizeWrapper *wrapper() const { return m_wrapper; }
    // The colour the button is shown on. Once set, the button's box and label are drawn over it
    // once per look and size and kept; unset, they are drawn on every paint.
    void setGround(const QColor &ground);

Q_SIGNALS:
    // A tap, once the staff member is allowed to make it.
    void pressed();

private:
    QString m_icon;
    QString m_label;
    AuthorizeWrapper *m_wrapper;
    QWidget *m_face;
};

} // namespace brevane
