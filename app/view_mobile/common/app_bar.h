#pragma once

#include <QWidget>

class QToolButton;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The handheld's application bar: flat, in the theme's bar colour, a centred white title and,
// when asked for, the white menu button that opens the page's drawer.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    AppBar(const QString &title, bool withMenu, QWidget *parent = nullptr);

    QToolButton *menuButton() const { return m_menu; }
    QString title() const;
    // The slot at the end of the bar (48 wide) for the page's action button.
    QWidget *trailing() const { return m_trailing; }

Q_SIGNALS:
    void menuPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextElement *m_title;
    QToolButton *m_menu = nullptr;
    QWidget *m_trailing = nullptr;
};

} // namespace brevane::mobile
