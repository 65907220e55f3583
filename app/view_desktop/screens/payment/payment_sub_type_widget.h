#pragma once

#include <QWidget>

namespace brevane {

class PaymentBloc;
class SelectOneToggleButton;

// The row of sub-type toggles above a category's promotions ("payment_sub_type"). It is shown
// only after the category's promotions were fetched and only when every one of them carries a
// sub-type; the chosen sub-type (else the first one met) is marked, and choosing another one asks
// the holder for that sub-type's pages.
class PaymentSubTypeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentSubTypeWidget(PaymentBloc &payment, QWidget *parent = nullptr);

    // The toggle row; null while nothing is shown.
    SelectOneToggleButton *toggles() const { return m_toggles; }

private:
    SelectOneToggleButton *m_toggles = nullptr;
};

} // namespace brevane
