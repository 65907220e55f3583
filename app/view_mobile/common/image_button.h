#pragma once

#include <QPushButton>

namespace brevane::mobile {

// An outlined button 50 high with a centred row: the image asset "images/" + `image` (when one
// is named), then the caption at size 13 (when there is one). A caption longer than six
// characters shows its first six followed by the translation of "tripleDots".
class ImageButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kCaptionLength = 6;

    ImageButton(const QString &image, const QString &text, QWidget *parent = nullptr);

    // The caption as shown for `text`.
    static QString caption(const QString &text);
};

} // namespace brevane::mobile
