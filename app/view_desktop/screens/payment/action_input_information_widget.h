#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

namespace brevane {

// A 50 by 50 button of the payment panels' action bars whose face is one picture ("scan-qr.png",
// "text.png"); pressing it runs its action (none: it does nothing).
class ActionInputInformationWidget : public QToolButton
{
    Q_OBJECT
public:
    ActionInputInformationWidget(QString image, std::function<void()> action,
                                 QWidget *parent = nullptr);

    QString image() const { return m_image; }

private:
    QString m_image;
};

} // namespace brevane
