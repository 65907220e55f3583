#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace brevane {

class CategoryPromotionWidget;
class PaymentBloc;
struct Promotion;

// The payment screen's left column (110 wide): one tile per payment category and the bill
// detail's tile last. Its first build asks the holder to open the screen; while the opening
// failed it offers a retry instead of the tiles.
class PaymentLeft : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentLeft(PaymentBloc &payment, QWidget *parent = nullptr);

    // Rebuilds the column from the holder's state.
    void refresh();

    const QList<CategoryPromotionWidget *> &tiles() const { return m_tiles; }
    // The retry of a failed opening; null while none is shown.
    QPushButton *retryButton() const { return m_retry; }

    static constexpr double kWidth = 110;

private:
    void clear();
    void requestOpening();
    // Whether the tiles shown are those of `categories` (and the detail's), in order.
    bool showsTilesOf(const QList<Promotion> &categories) const;

    PaymentBloc &m_payment;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<CategoryPromotionWidget *> m_tiles;
    // The picture of each category tile, in the tiles' order.
    QStringList m_tileIcons;
    QPushButton *m_retry = nullptr;
};

} // namespace brevane
