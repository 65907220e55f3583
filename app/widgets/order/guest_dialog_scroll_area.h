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

} // namespace brevane
