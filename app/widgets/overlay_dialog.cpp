#include "app/widgets/overlay_dialog.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

namespace {

// Black at 54 %, over whatever the window shows.
constexpr QRgb kDimming = CommonColor::shade(138);

// Where the keyboard is in the window that holds `widget`. A widget inside the window keeps
// naming its last focused child after the keyboard has gone elsewhere in the window (to a dialog
// over the whole window, say); the window itself always names the current one.
QWidget *keyboardIn(const QWidget *widget)
{
    return widget ? widget->window()->focusWidget() : nullptr;
}

} // namespace

OverlayDialog::OverlayDialog(QWidget *window, bool barrierDismissible)
    // A sub-window is a child of the main window that keeps Tab inside itself.
    : QDialog(window, window ? Qt::SubWindow : Qt::Dialog | Qt::FramelessWindowHint),
      m_window(window), m_card(new QFrame(this)), m_cardLayout(new QVBoxLayout(m_card)),
      m_barrierDismissible(barrierDismissible)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setAutoFillBackground(false);
    // The card is placed by hand (placeCard): a layout around it would measure its wrapped texts
    // at the width of the whole window and give it too little height.
    m_card->installEventFilter(this);
    setCardBorder(QColor(), 0);
    const int pad = WindowHelper::adaptiveSize(24);
    m_cardLayout->setContentsMargins(pad, pad, pad, pad);
    m_cardLayout->setSpacing(WindowHelper::adaptiveSize(16));
    if (m_window)
        m_window->installEventFilter(this);
}

void OverlayDialog::setCardBorder(const QColor &color, double width, double radius)
{
    const int r = WindowHelper::adaptiveSize(radius);
    QString style = QStringLiteral("QFrame#dialogCard { background: %1; border-radius: %2px; ")
                        .arg(QColor(CommonColor::white).name())
                        .arg(r);
    if (color.isValid() && width > 0)
        style += QStringLiteral("border: %1px solid %2; ")
                     .arg(WindowHelper::adaptiveSize(width))
                     .arg(color.name());
    else
        style += QStringLiteral("border: none; ");
    style += QLatin1Char('}');
    m_card->setStyleSheet(style);
}

QSize OverlayDialog::cardSize(int availableWidth) const
{
    const QSize hint = m_card->sizeHint();
    const int width = std::clamp(
        hint.width(), m_card->minimumWidth(),
        std::max(m_card->minimumWidth(), std::min(m_card->maximumWidth(), availableWidth)));
    int height = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : hint.height();
    height = std::clamp(height, m_card->minimumHeight(), m_card->maximumHeight());
    return {width, height};
}

void OverlayDialog::placeCard()
{
    const QSize size = cardSize(width());
    m_card->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

QSize OverlayDialog::sizeHint() const
{
    return cardSize(QWIDGETSIZE_MAX);
}

void OverlayDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeCard();
}

void OverlayDialog::followWindow()
{
    if (m_window) {
        setGeometry(m_window->rect());
        return;
    }
    const QSize hint = sizeHint().expandedTo(QSize(480, 320));
    QRect area(QPoint(0, 0), hint);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->availableGeometry().center());
    setGeometry(area);
}

void OverlayDialog::present()
{
    QWidget *focused = keyboardIn(m_window);
    if (focused && focused != this && !isAncestorOf(focused))
        m_focusBefore = focused;
    // Placed before it shows, so the dialog does not centre itself as a window would.
    followWindow();
    show();
    raise();
    if (!m_window)
        activateWindow();
    QWidget *focus = focusWidget();
    if (!focus || !focus->isVisible() || (focus != this && !isAncestorOf(focus))) {
        // The first control that takes the keyboard, else the dialog itself (Escape, Enter). A
        // scrolling area only moves what it holds: typing goes to the first field inside it.
        QWidget *target = this;
        QWidget *firstScrollArea = nullptr;
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
                !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (qobject_cast<QAbstractScrollArea *>(w) && !qobject_cast<QTextEdit *>(w) &&
                !qobject_cast<QPlainTextEdit *>(w)) {
                if (!firstScrollArea)
                    firstScrollArea = w;
                continue;
            }
            target = w;
            break;
        }
        if (target == this && firstScrollArea)
            target = firstScrollArea;
        target->setFocus(Qt::OtherFocusReason);
    }
}

void OverlayDialog::done(int result)
{
    const bool deleteWhenClosed = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<OverlayDialog> self(this);
    QDialog::done(result);
    if (!self || !deleteWhenClosed)
        return;
    // A closed window is deleted through an event it is sent; inside the main window the dialog
    // does the same, so its deletion waits for the event loop exactly as a window's does (a
    // direct deleteLater here would wait for the outermost loop, which tests never return to).
    QEvent closed(deleteWhenClosedEvent());
    QCoreApplication::sendEvent(this, &closed);
}

QEvent::Type OverlayDialog::deleteWhenClosedEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool OverlayDialog::event(QEvent *event)
{
    if (event->type() == deleteWhenClosedEvent()) {
        deleteLater();
        return true;
    }
    return QDialog::event(event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kDimming));
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    if (m_barrierDismissible && !m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    // The back key acts as Escape does, and neither reaches the page beneath.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        if (m_barrierDismissible)
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab goes round the card's own controls and never to the page beneath.
    QList<QWidget *> controls;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            controls.append(w);
    }
    if (controls.isEmpty())
        return true; // nothing else takes the keyboard: it stays where it is
    const qsizetype at = controls.indexOf(window()->focusWidget());
    const qsizetype count = controls.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The keyboard goes back to what had it before, when this dialog holds it now: the pad
    // under an alert takes typed digits again as soon as the alert closes.
    QWidget *focused = keyboardIn(m_window);
    const bool holdsFocus = focused && (focused == this || isAncestorOf(focused));
    if (holdsFocus && m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        followWindow();
    // The content asks for another size (a longer text, a message that appeared).
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &OverlayDialog::placeCard, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

} // namespace brevane
