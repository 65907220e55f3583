#pragma once

#include <QPushButton>

namespace brevane {

// The buttons of the desktop dialogs: a filled blue one for the main action, an outlined one for
// the other. A label wider than the button gets smaller type (down to 70 %) before it is cut.
class DialogButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Kind { Primary, Secondary };
    DialogButton(const QString &text, Kind kind, QWidget *parent = nullptr);

    // The type size of the label now, in logical pixels.
    int labelPixelSize() const { return m_fontPixels; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyStyle(int fontPixels);
    void fitLabel();

    Kind m_kind;
    int m_fontPixels = 0;
};

} // namespace brevane
