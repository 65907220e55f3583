#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class CustomerBloc;
class TextElement;

// The points panel of the selected customer: level, total, available and expiring points and
// the expiry date.
class CustomerDetail : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerDetail(CustomerBloc *customerBloc, QWidget *parent = nullptr);

    QString levelText() const;
    QString totalPointsText() const;
    QString availablePointsText() const;
    QString expirePointsText() const;
    QString expiredDateText() const;

private:
    QPointer<CustomerBloc> m_bloc;
    TextElement *m_level = nullptr;
    TextElement *m_total = nullptr;
    TextElement *m_available = nullptr;
    TextElement *m_expire = nullptr;
    TextElement *m_expiredDate = nullptr;
};

} // namespace brevane
