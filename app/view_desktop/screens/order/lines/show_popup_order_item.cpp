#include "app/view_desktop/screens/order/lines/show_popup_order_item.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <QPointer>

namespace brevane {

namespace {

// A press outside the pop-up closes it and goes on to whatever lies under it at once, so that one
// tap on a key beside the pop-up is a tap on that key. Left to the platform, the press that closes
// a pop-up is dropped, or replayed only after its release has already gone by: the key under it
// never sees a whole tap and the first tap after the pop-up is lost.
class PressThroughOutside : public QObject
{
public:
    explicit PressThroughOutside(QMenu *menu) : QObject(menu), m_menu(menu) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_menu || (event->type() != QEvent::MouseButtonPress &&
                                  event->type() != QEvent::MouseButtonDblClick))
            return false;
        const auto *press = static_cast<QMouseEvent *>(event);
        if (m_menu->rect().contains(press->position().toPoint()))
            return false;
        const QPointF global = press->globalPosition();
        const Qt::MouseButton button = press->button();
        const Qt::MouseButtons buttons = press->buttons();
        const Qt::KeyboardModifiers modifiers = press->modifiers();
        m_menu->setAttribute(Qt::WA_NoMouseReplay);
        m_menu->close();
        QWindow *window = windowAt(global.toPoint());
        if (window && !QApplication::activePopupWidget()) {
            const QPointF local = window->mapFromGlobal(global);
            QMouseEvent replay(QEvent::MouseButtonPress, local, local, global, button, buttons,
                               modifiers);
            QApplication::sendEvent(window, &replay);
        }
        return true;
    }

private:
    // The window under `global`: the one the platform finds there, else the active window or the
    // pop-up's own window when the point is on it (some platforms find no window by position).
    QWindow *windowAt(QPoint global) const
    {
        if (QWidget *under = QApplication::widgetAt(global))
            return under->window()->windowHandle();
        QWidget *owner = m_menu->parentWidget() ? m_menu->parentWidget()->window() : nullptr;
        for (QWidget *top : {QApplication::activeWindow(), owner}) {
            if (top && top != m_menu && top->isVisible() && top->geometry().contains(global))
                return top->windowHandle();
        }
        return nullptr;
    }

    QMenu *m_menu;
};

} // namespace

QMenu *showPopupOrderItem(QWidget *context, TableOrderBloc *tableOrder, QPoint at)
{
    auto *menu = new QMenu(context ? context->window() : nullptr);
    menu->setObjectName(QStringLiteral("resend_order_item_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16)));
    QAction *resend = menu->addAction(brevane::tr(QStringLiteral("action.resendNow")));
    resend->setObjectName(QStringLiteral("resend_order_item_action"));
    // One entry 48 high, as wide as its text needs with room for a finger.
    const int entryHeight = WindowHelper::adaptiveSize(48);
    const int padding = std::max(0, (entryHeight - menu->fontMetrics().height()) / 2);
    menu->setStyleSheet(QStringLiteral("QMenu::item { padding: %1px %2px; }")
                            .arg(padding)
                            .arg(WindowHelper::adaptiveSize(16)));
    QPointer<TableOrderBloc> holder(tableOrder);
    QObject::connect(resend, &QAction::triggered, menu, [holder] {
        if (holder)
            holder->add(ResendOrderItemRequest{});
    });
    menu->installEventFilter(new PressThroughOutside(menu));
    menu->popup(at);
    return menu;
}

} // namespace brevane
