#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace brevane {

class DashedCard;
class TextElement;

// The card of one applied reduction or charge in the payment screen's right column: the title
// in bold over its value, tapped to open the category, and a small cancel button that takes the
// reduction off.
class SummaryItemDiscWidget : public QWidget
{
    Q_OBJECT
public:
    SummaryItemDiscWidget(QString title, QString subtitle, std::function<void()> onRemove,
                          std::function<void()> onTap, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    DashedCard *body() const { return m_body; }
    QToolButton *removeButton() const { return m_remove; }

private:
    QString m_title;
    QString m_subtitle;
    DashedCard *m_body;
    QToolButton *m_remove;
};

} // namespace brevane
