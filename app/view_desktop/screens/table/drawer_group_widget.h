#pragma once

#include "app/widgets/authorization/screen_role_required.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace brevane {

// The floor's side drawer over a dimmed floor: the pages reachable from the floor (cash in and
// out, the order list unless it is the first page, the receipt list), the status legend, and the
// way back to the top screen. A tap outside the column closes it.
class DrawerGroupWidget : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        // Back from cash in and out: the floor announces the page closed and reloads its area.
        std::function<void()> onCashInOutClosed;
        // Back from the order list: the floor reloads the holder's current area.
        std::function<void()> onOrderListClosed;
    };

    DrawerGroupWidget(Actions actions, QWidget *parent);

    void open();
    void close();
    bool isOpen() const { return isVisible(); }
    // The entries' translation keys, top to bottom.
    QStringList entryKeys() const { return m_entryKeys; }
    // The tappable entry of a key (a role wrapper, or the plain top-screen button).
    QWidget *entry(const QString &key) const;
    // Runs an entry as a tap would, after its role.
    void tapEntry(const QString &key);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addEntry(QLayout *column, const QString &key, std::function<void()> action,
                  std::optional<ScreenRoleRequiredName> role, bool closesFirst = true);
    void push(const QString &route, std::function<void()> onClosed);

    Actions m_actions;
    QWidget *m_column;
    QStringList m_entryKeys;
    QList<QWidget *> m_entries;
};

} // namespace brevane
