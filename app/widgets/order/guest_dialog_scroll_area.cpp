/*
 * Gives a dialog's content a size hint cut to the height of the covered window, so that a layout
 * following the hint leaves the rest to scrolling.
 */
#include "app/widgets/order/guest_dialog_scroll_area.h"

#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brevane {

// The dialog must not be null, since its card becomes the parent; sizeHint asks it again for the
// covered window.
GuestDialogScrollArea::GuestDialogScrollArea(QWidget *content, OverlayDialog *dialog)
    : QScrollArea(dialog->card()), m_dialog(dialog)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    // The card is white; so is everything that scrolls in it.
    for (QWidget *ground : {viewport(), content}) {
        QPalette palette = ground->palette();
        palette.setColor(QPalette::Window, Qt::white);
        ground->setPalette(palette);
        ground->setAutoFillBackground(true);
    }
}

QSize GuestDialogScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    QSize hint = content ? content->sizeHint() : QSize();
    // Wrapped content needs its height worked out at the present viewport width, taken as at least
    // 1.
    if (content && content->layout() && content->layout()->hasHeightForWidth())
        hint.setHeight(content->layout()->totalHeightForWidth(std::max(1, viewport()->width())));
    // Room for the card's own margins and the dialog's border around the card.
    const QWidget *window = m_dialog->coveredWindow();
    const int available = (window ? window->height() : WindowHelper::displaySize().height()) -
                          WindowHelper::adaptiveSize(24) * 2 - WindowHelper::adaptiveSize(40);
    // Unscaled, a window 720 high leaves 720 - 48 - 40 = 632, so content of 900 gets 632 and
    // content of 500 keeps 500. The limit itself never drops below 200.
    hint.setHeight(std::min(hint.height(), std::max(WindowHelper::adaptiveSize(200), available)));
    // Horizontal scrolling is off, so the vertical bar's width is added instead of being taken
    // from the content.
    hint.setWidth(hint.width() + verticalScrollBar()->sizeHint().width());
    return hint;
}

void fitCardBesideKeypad(QWidget *card, const QWidget *keypad)
{
    const int height = keypad->sizeHint().height();
    card->setFixedSize(int(height * 1.5), height);
}

} // namespace brevane
