#include "app/view_desktop/dialogs/barrier_dialog.h"

#include "app/view_desktop/shell/navigator.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace brevane {

namespace {

QWidget *mainWindowFor(QWidget *context)
{
    if (context)
        return context->window();
    if (QWidget *window = WindowHelper::window())
        return window;
    if (Navigator *navigator = Navigator::instance())
        return navigator->window();
    return nullptr;
}

} // namespace

BarrierDialog::BarrierDialog(QWidget *context, bool barrierDismissible)
    : QDialog(mainWindowFor(context), Qt::Dialog | Qt::FramelessWindowHint),
      m_window(mainWindowFor(context)), m_card(new QFrame(this)),
      m_cardLayout(new QVBoxLayout(m_card)), m_barrierDismissible(barrierDismissible)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setAutoFillBackground(false);
    setCardBorder(QColor(), 0);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    const int pad = WindowHelper::adaptiveSize(24);
    m_cardLayout->setContentsMargins(pad, pad, pad, pad);
    m_cardLayout->setSpacing(WindowHelper::adaptiveSize(16));
    if (m_window)
        m_window->installEventFilter(this);
    if (Navigator *navigator = Navigator::of(m_window))
        navigator->attachDialog(this);
}

void BarrierDialog::setCardBorder(const QColor &color, double width, double radius)
{
    const int r = WindowHelper::adaptiveSize(radius);
    QString style =
        QStringLiteral("QFrame#dialogCard { background: white; border-radius: %1px; ").arg(r);
    if (color.isValid() && width > 0)
        style += QStringLiteral("border: %1px solid %2; ")
                     .arg(WindowHelper::adaptiveSize(width))
                     .arg(color.name());
    else
        style += QStringLiteral("border: none; ");
    style += QLatin1Char('}');
    m_card->setStyleSheet(style);
}

void BarrierDialog::followWindow()
{
    if (m_window) {
        setGeometry(m_window->geometry());
        return;
    }
    const QSize hint = sizeHint().expandedTo(QSize(480, 320));
    QRect area(QPoint(0, 0), hint);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->availableGeometry().center());
    setGeometry(area);
}

void BarrierDialog::present()
{
    followWindow();
    show();
    raise();
    activateWindow();
}

void BarrierDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138)); // the dimmed barrier
}

void BarrierDialog::mousePressEvent(QMouseEvent *event)
{
    if (m_barrierDismissible && !m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void BarrierDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_barrierDismissible) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool BarrierDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        isVisible())
        followWindow();
    return QDialog::eventFilter(watched, event);
}

} // namespace brevane
