/*
 * Puts a permission check in front of any control. A transparent layer covers the child and takes
 * its taps, while the wrapper takes the keyboard focus in its place; both routes end in tap(),
 * which starts the manager authorisation with the stored options. The guarded action is the
 * onAuthorized callback, not the child's own click handling.
 */
#include "app/widgets/authorization/authorize_wrapper.h"

#include "app/ui_kit/tap_label.h"
#include "app/widgets/authorization/authorization_dialogs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brevane {

AuthorizeWrapper::AuthorizeWrapper(QWidget *child, ScreenRoleRequiredName screenRoleRequiredName,
                                   Options options, QWidget *parent)
    : QWidget(parent), m_child(child), m_name(screenRoleRequiredName),
      m_level(brevane::requiredLevel(screenRoleRequiredName)), m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        layout->addWidget(m_child);
        // The control must not take the focus or keys itself: everything goes through the check.
        m_child->setFocusPolicy(Qt::NoFocus);
        m_child->installEventFilter(this);
        // The parent layout then stretches or fixes the wrapper just as it would the bare control.
        setSizePolicy(m_child->sizePolicy());
    }
    // The transparent layer over the control that takes its taps.
    m_tapArea = new TapLabel<QWidget>([this] { tap(); }, this);
    m_tapArea->setObjectName(QStringLiteral("authorize_tap_area"));
    m_tapArea->setAttribute(Qt::WA_NoSystemBackground);
    m_tapArea->raise();
    // The child no longer accepts the focus, so the wrapper is the Tab stop and its keys arrive in
    // keyPressEvent().
    setFocusPolicy(Qt::TabFocus);
}

void AuthorizeWrapper::setDisable(bool disable)
{
    // Only makes tap() do nothing; the child's look and enabled state do not change.
    m_options.isDisable = disable;
}

QSize AuthorizeWrapper::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QWidget::sizeHint();
}

QSize AuthorizeWrapper::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QWidget::minimumSizeHint();
}

void AuthorizeWrapper::tap()
{
    if (m_options.isDisable)
        return;
    // The callbacks are passed as copies and not moved, because the next tap needs them again.
    AuthorizationDialogs::showRequestManagerAuthorizeDialog(
        m_options.authenticationBloc, this, m_options.manageManagerSession,
        m_options.onUnauthorized, m_options.onAuthorized, m_options.onDialogClosed,
        m_options.onBeforeDialog, m_level);
}

bool AuthorizeWrapper::eventFilter(QObject *watched, QEvent *event)
{
    // The control may grow or be re-laid out; the tap area follows it and stays on top.
    if (watched == m_child && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                               event->type() == QEvent::ZOrderChange)) {
        m_tapArea->setGeometry(rect());
        m_tapArea->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void AuthorizeWrapper::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Accepting the event keeps Return from travelling on to a parent, where it could press a
    // dialog's default button.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuthorizeWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layer is in no layout, so its geometry must be set by hand whenever the wrapper's size
    // changes.
    m_tapArea->setGeometry(rect());
    m_tapArea->raise();
}

} // namespace brevane
