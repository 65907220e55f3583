#pragma once

#include <QPushButton>

namespace brevane::mobile {

// An outlined button 50 high with a centred row: the image asset "images/" + `image` (when one
// is named), then the caption at size 13 (when there is one), shown whole.
class ImageButton : public QPushButton
{
    Q_OBJECT
public:
    ImageButton(const QString &image, const QString &text, QWidget *parent = nullptr);
};

} // namespace brevane::mobile
