#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace brevane {

class CheckBillBloc;
class KeyboardBloc;

// The centre of the check-bill screen: the panel of the open payment category, or the detail of
// the current order ("Detail"). The order's detail and the category tiles are made again only
// when what they show changed; a payment panel with every state of the holder.
class CheckBillCenter : public QWidget
{
    Q_OBJECT
public:
    // What the centre shows now.
    enum class View { Empty, Detail, Cash, Card, Voucher, ItemDiscount, Discount, Promotions };

    CheckBillCenter(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc, QWidget *parent = nullptr);

    View view() const { return m_view; }
    // The title of the panel's header bar ("" when empty).
    QString title() const { return m_title; }

private:
    void rebuild();
    // What the centre shows for the holder's state, as one text; none for a payment panel, which
    // is made again with every state.
    std::optional<QString> look() const;
    QWidget *buildPromotionPanel();
    QWidget *buildDetailView();

    QPointer<CheckBillBloc> m_bloc;
    QPointer<KeyboardBloc> m_keyboardBloc;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_shown = nullptr;
    View m_view = View::Empty;
    QString m_title;
    std::optional<QString> m_shownLook;
};

} // namespace brevane
