#pragma once

#include <QWidget>

namespace brevane {

class CheckBillBloc;
class SelectOneToggleButton;

// One toggle per sub type of the open category, above a panel's tiles: a toggle asks the holder
// for that sub type's pages. Shown only once the category's promotions are in and every one of
// them carries a sub type; the sub type chosen last for the category is shown chosen.
class CheckBillSubTypeSelector : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillSubTypeSelector(CheckBillBloc *bloc, QWidget *parent = nullptr);

    // The toggle row; none while the selector shows nothing.
    SelectOneToggleButton *toggles() const { return m_toggles; }

private:
    SelectOneToggleButton *m_toggles = nullptr;
};

} // namespace brevane
