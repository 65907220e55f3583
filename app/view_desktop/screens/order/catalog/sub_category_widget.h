#pragma once

#include <QPointer>
#include <QScrollArea>

namespace brevane {

class CatalogBloc;

// The sub-category column of the products panel: 150 wide, one 60-high button per sub-category of
// the current category, the current one (and the one under the pointer) in the hover colour. It
// shows only for a category that is expanded; otherwise it hides and the grid takes the width.
class SubCategoryWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit SubCategoryWidget(CatalogBloc &catalogBloc, QWidget *parent = nullptr);

    int buttonCount() const { return m_buttons; }

private:
    void rebuild();

    QPointer<CatalogBloc> m_catalog;
    int m_buttons = 0;
};

} // namespace brevane
