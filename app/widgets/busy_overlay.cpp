/*
 * Keeps a list of status texts and at most one current dialog, which shows the last of them.
 * Showing and dismissing only edit the list and then call update, which builds, relabels or closes
 * the dialog to match.
 */
#include "app/widgets/busy_overlay.h"

#include "app/core/common_color.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The window the overlay covers: the frame's main window, else the navigator's.
QWidget *coveredWindow()
{
    if (QWidget *window = WindowHelper::window())
        return window;
    if (Navigator *navigator = Navigator::instance())
        return navigator->window();
    return nullptr;
}

} // namespace

BusyOverlay &BusyOverlay::instance()
{
    static BusyOverlay overlay;
    return overlay;
}

// Equal texts are not merged: shown twice, a text needs two dismissals.
void BusyOverlay::show(const QString &text, const void *owner)
{
    m_texts.append({text, owner});
    update();
}

void BusyOverlay::dismiss(const QString &text, const void *owner)
{
    // Searched from the end. With A, B, A from one owner, dismissing A removes the last one and B
    // becomes current. Without a match the list stays as it is. The owner is only compared as an
    // address, never dereferenced.
    for (qsizetype i = m_texts.size() - 1; i >= 0; --i) {
        if (m_texts[i].owner == owner && m_texts[i].text == text) {
            m_texts.removeAt(i);
            break;
        }
    }
    update();
}

void BusyOverlay::dismissAllOf(const void *owner)
{
    m_texts.removeIf([owner](const Text &shown) { return shown.owner == owner; });
    update();
}

bool BusyOverlay::isShown() const
{
    return m_dialog && m_dialog->isVisible();
}

QString BusyOverlay::currentText() const
{
    return m_texts.isEmpty() ? QString() : m_texts.last().text;
}

QDialog *BusyOverlay::dialog() const
{
    return m_dialog.data();
}

void BusyOverlay::update()
{
    if (m_texts.isEmpty()) {
        // Dropping the pointer after the reject makes the next show build a new dialog instead of
        // reusing the closed one.
        if (m_dialog)
            m_dialog->reject();
        m_dialog = nullptr;
        return;
    }
    // Also true when the dialog was destroyed from outside, since the QPointer is null then; the
    // texts still held are shown in a new one.
    if (!m_dialog) {
        auto *dialog = new OverlayDialog(coveredWindow(), false);
        dialog->setObjectName(QStringLiteral("busyOverlay"));
        dialog->setProperty("busyOverlay", true);
        dialog->setCardBorder(QColor(), 0, 12);
        auto *spinner = new QProgressBar(dialog->card());
        spinner->setRange(0, 0); // an endless bar: work is going on
        spinner->setTextVisible(false);
        spinner->setFixedSize(WindowHelper::adaptiveSize(240), WindowHelper::adaptiveSize(8));
        spinner->setObjectName(QStringLiteral("busySpinner"));
        auto *label = new QLabel(dialog->card());
        // Markup in a status text is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("busyText"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                 .arg(QColor(CommonColor::textColor).name())
                                 .arg(WindowHelper::adaptiveSize(20)));
        dialog->cardLayout()->addWidget(label, 0, Qt::AlignHCenter);
        dialog->cardLayout()->addWidget(spinner, 0, Qt::AlignHCenter);
        m_dialog = dialog;
        m_label = label;
        // Filled in before present, so the dialog never appears without its text.
        m_label->setText(m_texts.last().text);
        dialog->present();
        return;
    }
    // Brings the overlay back above sibling widgets raised since it was presented.
    m_label->setText(m_texts.last().text);
    m_dialog->raise();
}

} // namespace brevane
