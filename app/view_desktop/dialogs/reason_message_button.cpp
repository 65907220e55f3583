/*
 * Builds a tile from an empty push button with a label laid over it, because QPushButton does not
 * wrap its own text. The label shows the reason, and the button supplies the background and the
 * click. Selection is fixed at construction, so showing a different one takes a new button.
 */
#include "app/view_desktop/dialogs/reason_message_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

namespace brevane {

ReasonMessageButton::ReasonMessageButton(const ReasonMessage &reason, bool isSelected,
                                         std::function<void()> onTap, QWidget *parent)
    : QPushButton(parent), m_selected(isSelected)
{
    // A long reason wraps onto a second line rather than being cut.
    auto *text = new QLabel(reason.reasonDetail, this);
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("reasonText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // Lets mouse presses pass through the label to the button; otherwise the text area would not
    // react to a tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The markers are filled by number, not by position: the first arg() is the font size for %1,
    // the second the colour for %2.
    text->setStyleSheet(QStringLiteral("QLabel { color: %2; background: transparent; "
                                       "font-size: %1px; }")
                            .arg(WindowHelper::adaptiveSize(15))
                            .arg(QColor(CommonColor::black).name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(text);
    // The button's own text is empty, so assistive tools need the reason given here.
    setAccessibleName(reason.reasonDetail);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The gradient runs from slightly lighter than this base at the top to slightly darker at the
    // bottom. White cannot get lighter, so an unselected tile fades from white to a faint grey.
    const QColor base = isSelected ? QColor(CommonColor::hover) : QColor(Qt::white);
    setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 3px; "
                                 "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                                 "stop:1 %2); }")
                      .arg(base.lighter(108).name())
                      .arg(base.darker(104).name()));
    if (onTap)
        connect(this, &QPushButton::clicked, this, [onTap] { onTap(); });
}

} // namespace brevane
