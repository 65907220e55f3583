#pragma once

#include <QScrollArea>

namespace brevane {

class OverlayDialog;

// The scrolling content of a tall dialog: as high as its content wants, but never higher than
// the window the dialog covers allows, so the rest scrolls.
class GuestDialogScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    GuestDialogScrollArea(QWidget *content, OverlayDialog *dialog);
    QSize sizeHint() const override;

private:
    OverlayDialog *m_dialog;
};

// Sizes the customer card beside the guest keypad to the keypad's height, keeping the card's
// 1.5 : 1 shape, so the row is no taller than the keypad and the dialog fits a 720-high window
// without scrolling while no customer panel is open.
void fitCardBesideKeypad(QWidget *card, const QWidget *keypad);

} // namespace brevane
