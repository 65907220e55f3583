#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class DashedCard;

// The placeholder card of a reduction not applied yet: an italic prompt, tapped to open the
// category.
class EmptySummaryItemDiscWidget : public QWidget
{
    Q_OBJECT
public:
    EmptySummaryItemDiscWidget(std::function<void()> onTap, QString text,
                               QWidget *parent = nullptr);

    QString text() const { return m_text; }
    DashedCard *body() const { return m_body; }

private:
    QString m_text;
    DashedCard *m_body;
};

} // namespace brevane
