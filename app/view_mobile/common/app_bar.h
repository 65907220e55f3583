#pragma once

#include <QWidget>

#include <QMargins>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The handheld's application bar: flat, in the theme's bar colour, a centred white title and,
// when asked for, the white menu button that opens the page's drawer. A bar without the menu button
// shows the back arrow in its place once its page is shown above another page; a page whose back
// does more than close it puts its own with addBackButton() first. The device's back key (Escape
// on the desktop) presses the arrow when nothing on the page takes the key (see AppView).
class AppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    AppBar(const QString &title, bool withMenu, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return m_menu; }
    QToolButton *backButton() const { return m_back; }
    QString title() const;
    void setTitle(const QString &title);

    // Puts the back arrow in the left slot: a press calls `onBack`, or closes the page (a pop of
    // its navigator) when none is given.
    QToolButton *addBackButton(std::function<void()> onBack = {});
    // Keeps the left slot empty on a page shown above another: a page that must be left by its
    // own button only.
    void setAutomaticBack(bool automatic) { m_automaticBack = automatic; }
    // Puts `action` (a tool button of at most 48 pixels, or a row of them) at the right end of
    // the bar.
    void setAction(QWidget *action);
    // Puts `leading` (a tool button of at most 48 pixels) in the left slot, beside the back arrow
    // when the page shows one of them at a time.
    void setLeading(QWidget *leading);

Q_SIGNALS:
    void menuPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TextElement *m_title;
    QWidget *m_left;
    QWidget *m_right;
    QToolButton *m_menu = nullptr;
    QToolButton *m_back = nullptr;
    bool m_automaticBack = true;
};

// Lays `page` out as a bar titled `title` over a body widget that takes the rest of the height;
// the body's column has `margins` and `spacing`. The page's own column has neither.
struct BarAndBody
{
    AppBar *bar;
    QWidget *body;
    QVBoxLayout *column;
};
BarAndBody addBarAndBody(QWidget *page, const QString &title, QMargins margins, int spacing);

} // namespace brevane::mobile
