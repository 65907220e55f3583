#pragma once

#include "app/view_desktop/dialogs/dialog_service.h"

#include <QPointer>
#include <QScrollArea>

class QGridLayout;

namespace brevane {

// The body of the reason-code dialog: a grid of the catalog holder's reasons, rebuilt whenever the
// holder's state changes; empty while the holder has no reason list or an empty one.
class ReasonGrid : public QScrollArea
{
    Q_OBJECT
public:
    ReasonGrid(BlocBase *catalog, DialogService::ReasonsOf reasons,
               DialogService::ReasonItemBuilder itemBuilder, QWidget *parent = nullptr);

    int tileCount() const { return m_tiles; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DialogService::ReasonsOf m_reasons;
    DialogService::ReasonItemBuilder m_itemBuilder;
    QWidget *m_body = nullptr;
    int m_tiles = 0;
    int m_columns = 0;
};

} // namespace brevane
