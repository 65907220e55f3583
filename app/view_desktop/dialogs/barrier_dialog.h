#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>

class QFrame;
class QVBoxLayout;

namespace brevane {

// A modal dialog over the main window: it covers the whole window with a dimmed barrier and shows
// its content in a card in the middle. A press on the barrier closes it only when the dialog is
// dismissible; Escape follows the same rule. It follows the main window when that moves or is
// resized, and deletes itself once closed.
class BarrierDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BarrierDialog(QWidget *context, bool barrierDismissible);

    QFrame *card() const { return m_card; }
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    bool isBarrierDismissible() const { return m_barrierDismissible; }

    // The card's border (none when the colour is invalid) and corner radius, in design pixels.
    void setCardBorder(const QColor &color, double width, double radius = 8);
    // Shows the dialog modally over its window without waiting.
    void present();

    // The main window the dialog covers.
    QWidget *coveredWindow() const { return m_window; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();

    QPointer<QWidget> m_window;
    QFrame *m_card;
    QVBoxLayout *m_cardLayout;
    bool m_barrierDismissible;
};

} // namespace brevane
