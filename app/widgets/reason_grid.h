#pragma once

#include "app/domain/reference/reason_message.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QGridLayout;

namespace brevane {

class BlocBase;

// The body of the reason-code dialogs of both views: a grid of the catalog holder's reasons,
// rebuilt whenever the holder's state changes; empty while the holder has no reason list or an
// empty one. As many columns as keep each tile at most `maxTileWidth` wide (design pixels), each
// tile `widthToHeight` times as wide as high.
class ReasonGrid : public QScrollArea
{
    Q_OBJECT
public:
    // The reasons to show now (none: an empty body) and the element of one reason.
    using ReasonsOf = std::function<QList<ReasonMessage>()>;
    using ReasonItemBuilder = std::function<QWidget *(const ReasonMessage &)>;
    struct Tiles
    {
        double maxTileWidth = 180;
        double widthToHeight = 3;
    };

    ReasonGrid(BlocBase *catalog, ReasonsOf reasons, ReasonItemBuilder itemBuilder,
               QWidget *parent = nullptr);
    ReasonGrid(BlocBase *catalog, ReasonsOf reasons, ReasonItemBuilder itemBuilder, Tiles tiles,
               QWidget *parent = nullptr);

    int tileCount() const { return m_tiles; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ReasonsOf m_reasons;
    ReasonItemBuilder m_itemBuilder;
    Tiles m_tileShape;
    QWidget *m_body = nullptr;
    int m_tiles = 0;
    int m_columns = 0;
};

} // namespace brevane
