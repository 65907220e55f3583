#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace brevane {

// The program's top-level window. It opens hidden with a title, an origin and a size in logical
// pixels (Qt scales them by the pixel ratio of the screen the window is on, and follows a move to
// a screen of another ratio), keeps one content widget filling its whole area, shows itself when
// asked, and can end the event loop when the user closes it.
class HostWindow : public QWidget
{
    Q_OBJECT
public:
    HostWindow();
    ~HostWindow() override;

    // Closes what is open, then creates the native window, hidden, with this title at this
    // origin and size. Where that rectangle does not fit the available area of the screen at the
    // origin, the window is placed and sized to fit it instead. Returns afterOpen().
    bool open(const QString &title, QPoint origin, QSize size);
    // Shows the window normally. Returns whether it was visible before.
    bool reveal();
    // Ends what open() began: beforeClose(), then the window is hidden. Nothing happens when
    // nothing is open. A class that overrides beforeClose() calls this in its own destructor.
    void closeWindow();
    bool isOpen() const { return m_open; }

    // With true, closing the window by the user ends the event loop with status 0.
    void setQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }
    bool quitWhenClosed() const { return m_quitWhenClosed; }

    // Makes `content` a child that fills the window's whole area (the window owns it until it
    // is deleted or taken back).
    void attachContent(QWidget *content);
    QWidget *content() const { return m_content.data(); }
    // The area the content fills, in the window's coordinates.
    QRect contentArea() const { return rect(); }

    // `wanted` where it lies inside `available`; otherwise as large as fits in it and moved the
    // least that puts it inside.
    static QRect fittedGeometry(const QRect &wanted, const QRect &available);

protected:
    // Run at the end of a successful open(); a false result makes open() fail.
    virtual bool afterOpen() { return true; }
    // Run first when the window closes.
    virtual void beforeClose() {}

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_content;
    bool m_open = false;
    bool m_quitWhenClosed = false;
};

} // namespace brevane
