#pragma once

#include "app/view_mobile/screens/top/function_in_app.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace brevane {
class AppFeatureBloc;
}

namespace brevane::mobile {

// One tile of the function menu: the entry's title centred in an outlined box.
class FunctionTile : public QAbstractButton
{
    Q_OBJECT
public:
    FunctionTile(FunctionInApp entry, QWidget *parent = nullptr);
    const FunctionInApp &entry() const { return m_entry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FunctionInApp m_entry;
};

// The function menu of the top screen: the entries whose feature the store has active, in menu
// order, two tiles a row, each close to 100 high. Nothing shows until the features have been
// fetched, nor after a failed fetch. A tile opens its route; an entry without a screen says so
// in a short message.
class FunctionList : public QWidget
{
    Q_OBJECT
public:
    explicit FunctionList(AppFeatureBloc &features, QWidget *parent = nullptr);

    // The tiles shown now, in menu order.
    QList<FunctionTile *> tiles() const { return m_tiles; }

Q_SIGNALS:
    void routeRequested(const QString &route);

private:
    void rebuild();
    void open(const FunctionInApp &entry);

    QPointer<AppFeatureBloc> m_features;
    QGridLayout *m_grid;
    QList<FunctionTile *> m_tiles;
    QStringList m_shownCodes;
};

} // namespace brevane::mobile
