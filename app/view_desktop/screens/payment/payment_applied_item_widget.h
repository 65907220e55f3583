#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace brevane {

class DashedCard;

// One applied payment tile: its name in bold over its amount, on a white dashed card.
class PaymentAppliedItemWidget : public QWidget
{
    Q_OBJECT
public:
    PaymentAppliedItemWidget(QString name, QString value, QString type, std::function<void()> onTap,
                             QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QString value() const { return m_value; }
    QString type() const { return m_type; }
    DashedCard *card() const { return m_card; }

private:
    QString m_name;
    QString m_value;
    QString m_type;
    DashedCard *m_card;
};

} // namespace brevane
