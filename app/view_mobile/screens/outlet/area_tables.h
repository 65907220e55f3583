#pragma once

#include "app/domain/table/table_area.h"

#include <QList>
#include <QScrollArea>
#include <QString>

class QHBoxLayout;
class QPushButton;

namespace brevane::mobile {

// The floor's area bar: a centred row of tabs, one per area, 100 wide, scrolled sideways by a
// swipe of finger or mouse; the current area's tab is grey (CommonColor::grey400), the others
// white. A tap on a tab reports its area's tag number.
class AreaTables : public QScrollArea
{
    Q_OBJECT
public:
    explicit AreaTables(QWidget *parent = nullptr);

    // Draws the tabs of `areas` with `currentKey` marked.
    void setAreas(const QList<TableArea> &areas, const QString &currentKey);
    const QList<QPushButton *> &tabs() const { return m_tabs; }

Q_SIGNALS:
    void areaTapped(const QString &tagNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QList<QPushButton *> m_tabs;
    QList<TableArea> m_areas;
    QString m_current;
    // The swipe under way: where it started and the scroll position then.
    int m_pressX = 0;
    int m_pressScroll = 0;
    bool m_swiping = false;
};

} // namespace brevane::mobile
