#pragma once

#include "app/domain/customer/customer.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace brevane {

class QrCodeWidget;
class TextElement;

// The membership card of a CRM customer: name, phone, id and registration date in white on the
// card picture, three buttons (points, history, close) and the customer's QR code. Without a
// customer only the empty name line shows. The card keeps a width-to-height ratio of 1.5 inside
// its margin.
class CRMCustomerCard : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    CRMCustomerCard(std::optional<Customer> customer, QMargins margin, Action onClose,
                    Action onShowDetail = {}, Action onShowHistory = {}, QWidget *parent = nullptr);

    // Shows another customer (or none); the actions stay.
    void setCustomer(std::optional<Customer> customer);
    const std::optional<Customer> &customer() const { return m_customer; }

    // The texts on the card, for the screens' checks: empty when not shown.
    QString nameText() const;
    QString phoneText() const;
    QString idText() const;
    QString dateText() const;
    // The QR code shown, none without a customer.
    QrCodeWidget *qrCode() const { return m_qr; }
    QAbstractButton *detailButton() const { return m_detail; }
    QAbstractButton *historyButton() const { return m_history; }
    QAbstractButton *closeButton() const { return m_close; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr double kRatio = 1.5;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QRect cardRect() const;

    std::optional<Customer> m_customer;
    QMargins m_margin;
    Action m_onClose;
    Action m_onShowDetail;
    Action m_onShowHistory;
    QWidget *m_face = nullptr;
    TextElement *m_name = nullptr;
    TextElement *m_phone = nullptr;
    TextElement *m_id = nullptr;
    TextElement *m_date = nullptr;
    QrCodeWidget *m_qr = nullptr;
    QAbstractButton *m_detail = nullptr;
    QAbstractButton *m_history = nullptr;
    QAbstractButton *m_close = nullptr;
};

} // namespace brevane
