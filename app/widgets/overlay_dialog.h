#pragma once

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QPointer>

class QFrame;
class QVBoxLayout;

namespace brevane {

// A modal dialog drawn inside the main window: a child layer that covers the whole window, dims
// it and shows the content in a card in the middle. Being part of the window, it looks the same
// on every display server (no compositor needed for the dimming), has no frame of its own and
// follows the window when that is resized. Taps on the dimmed part reach nothing below; one
// closes the dialog only when it is dismissible, and Escape and the back key follow the same
// rule (neither reaches the page beneath). The keyboard stays inside the card while it is open
// and goes back to where it was when it closes. Without a main window (a program that has none)
// it becomes a small window of its own in the middle of the screen. It deletes itself once
// closed.
class OverlayDialog : public QDialog
{
    Q_OBJECT
public:
    OverlayDialog(QWidget *window, bool barrierDismissible);

    QFrame *card() const { return m_card; }
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    bool isBarrierDismissible() const { return m_barrierDismissible; }

    // The card's border (none when the colour is invalid) and corner radius, in design pixels.
    void setCardBorder(const QColor &color, double width, double radius = 8);
    // Shows the dialog over its window, on top of everything shown before, without waiting.
    void present();

    // The main window the dialog covers.
    QWidget *coveredWindow() const { return m_window; }

    void done(int result) override;
    // The size of the card: what a dialog of its own window needs.
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QEvent::Type deleteWhenClosedEvent();
    void followWindow();
    // The card's size when at most `availableWidth` is free: its preferred width, and the
    // height its content needs at that width.
    QSize cardSize(int availableWidth) const;
    // The card in the middle of the dialog.
    void placeCard();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focusBefore; // where the keyboard went before the dialog took it
    QFrame *m_card;
    QVBoxLayout *m_cardLayout;
    bool m_barrierDismissible;
};

} // namespace brevane
