#pragma once

#include <QPointer>
#include <QStringList>

class QDialog;
class QLabel;

namespace brevane {

class OverlayDialog;

// The busy overlay of either frame: a modal layer over the main window with a short status
// text ("Checking printer..."). Holders show it around their requests and dismiss it by the same
// text; while several are busy, the text shown last stays until it is dismissed.
class BusyOverlay
{
public:
    static BusyOverlay &instance();

    void show(const QString &text);
    void dismiss(const QString &text);
    void dismissAll();

    bool isShown() const;
    QString currentText() const;
    QDialog *dialog() const;

private:
    void update();

    QStringList m_texts;
    QPointer<OverlayDialog> m_dialog;
    QPointer<QLabel> m_label;
};

} // namespace brevane
