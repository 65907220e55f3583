#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace brevane {

// The small line icons of the shared elements, drawn as vectors so that they take any colour and
// stay sharp at every scale.
enum class VectorIconKind {
    ArrowForward,       // a single chevron pointing right
    DoubleArrowForward, // two chevrons pointing right
    ArrowBack,
    DoubleArrowBack,
    Edit,        // a pencil
    Delete,      // a waste bin
    Menu,        // three bars
    Close,       // a cross
    ExpandMore,  // a chevron pointing down
    Check,       // a tick
    Infinity,    // an endless loop
    Connect,     // a plug: test a connection
    Warning,     // a filled triangle with an exclamation mark cut out
    CommentBank, // the outline of a speech bubble holding two lines
    AddCircle,   // a plus in a circle outline
    Remove,      // a minus
    PauseCircle, // a filled circle with two bars cut out
    Phone,       // a handheld phone or card terminal: its body, screen and button
    QrScanner,   // the four corners of a scan frame around a code, with the scan line
    Filter,      // a filled funnel
    Search,      // a magnifier: a ring with a handle to the lower right
    Keyboard,    // a keyboard outline with two rows of keys and a space bar
    // A minus in a circle outline.
    RemoveCircle,
    // Filled circles with a plus, a minus or a cross cut out.
    AddCircleFilled,
    RemoveCircleFilled,
    CancelFilled,
};

class VectorIcon
{
public:
    // The icon in a square of `size` logical pixels, in `color`, at the screen's pixel ratio.
    static QPixmap pixmap(VectorIconKind kind, const QColor &color, int size);
    static QIcon icon(VectorIconKind kind, const QColor &color, int size = 48);
};

} // namespace brevane
