#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;

namespace brevane {

class OverlayDialog;

// The busy overlay of either frame: a modal layer over the main window with a short status
// text ("Checking printer..."). Holders show it around their requests and dismiss it by the same
// text; while several are busy, the text shown last stays until it is dismissed. Each text
// belongs to the one who showed it (a frame's notifier), which takes all of its texts away when
// it goes: a frame gone leaves nothing up over the next one.
class BusyOverlay
{
public:
    static BusyOverlay &instance();

    void show(const QString &text, const void *owner);
    // Dismisses the text of `owner` shown last with these words.
    void dismiss(const QString &text, const void *owner);
    void dismissAllOf(const void *owner);

    bool isShown() const;
    QString currentText() const;
    QDialog *dialog() const;

private:
    void update();

    struct Text
    {
        QString text;
        const void *owner;
    };
    QList<Text> m_texts;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QLabel> m_label;
};

} // namespace brevane
