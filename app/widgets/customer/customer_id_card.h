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
// card picture (corners of radius 10), the buttons its owner asks for and the customer's QR code
// on a white square. Without a customer only the empty name line shows. The card keeps a
// width-to-height ratio of 1.5 inside its margin. Both views' customer cards are this one.
class CustomerIdCard : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // The buttons above the QR code: a button shows when its flag is set. With `qrGap` the code
    // sits that far below the buttons; without it, at the bottom of the card.
    struct Buttons
    {
        bool detail = false;
        bool history = false;
        bool close = false;
        std::optional<int> qrGap;
        Action onClose;
        Action onShowDetail;
        Action onShowHistory;
    };

    CustomerIdCard(std::optional<Customer> customer, QMargins margin, Buttons buttons,
                   QWidget *parent = nullptr);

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
    Buttons m_buttons;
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
