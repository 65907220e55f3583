#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;

namespace brevane {

class AuthorizeWrapper;
class TableBloc;

// The floor's footer: the menu button that opens the drawer, then one button per area in a row
// that scrolls sideways. It is rebuilt on each floor state, so it shows the state's areas.
class FooterGroupWidget : public QWidget
{
    Q_OBJECT
public:
    FooterGroupWidget(TableBloc &floor, std::function<void()> openDrawer,
                      std::function<void(const QString &)> setCurrentAreaKey,
                      QWidget *parent = nullptr);

    AuthorizeWrapper *menuWrapper() const { return m_menu; }
    // The area buttons, in the order of the state's area keys.
    QList<QAbstractButton *> areaButtons() const { return m_areaButtons; }

private:
    void rebuild();

    TableBloc &m_floor;
    std::function<void(const QString &)> m_setCurrentAreaKey;
    AuthorizeWrapper *m_menu;
    QScrollArea *m_scroll;
    QList<QAbstractButton *> m_areaButtons;
};

} // namespace brevane
