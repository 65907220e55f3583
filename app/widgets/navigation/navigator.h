#pragma once

#include "app/core/navigation.h"
#include "app/widgets/navigation/route_table.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

class QDialog;

namespace brevane {

// The stack of pages of one frame (the desktop's or the handheld's), each opened by route name
// from the frame's route table or built by its opener, with the dialogs shown over them. Covered
// pages keep their state; a popped page hands its result to the code that pushed it. Dialogs
// count as routes above the pages: pop() closes the dialog on top first.
class Navigator : public QStackedWidget, public Navigation
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const QVariant &result)>;
    using RoutePredicate = std::function<bool(const RouteSettings &)>;

    // `routes` builds the pages opened by name; it outlives the navigator.
    explicit Navigator(const RouteTable &routes, QWidget *parent = nullptr);
    ~Navigator() override;

    // The application's navigator (the last one created that still lives), or null.
    static Navigator *instance();
    // The navigator `widget` sits in, else the application's navigator.
    static Navigator *of(const QWidget *widget);

    // Opens the page of `name` on top. `onResult` is called with the result the page is popped
    // with.
    QWidget *pushNamed(const QString &name, const QVariant &argument = {},
                       ResultCallback onResult = {});
    // Opens `page`, built by the caller with its arguments, on top (the navigator owns it);
    // `settings` names its route (no name for most such pages).
    QWidget *push(QWidget *page, const RouteSettings &settings = {}, ResultCallback onResult = {});
    // Replaces the page on top by the page of `name`.
    QWidget *pushReplacementNamed(const QString &name, const QVariant &argument = {});
    // Closes every dialog, removes the pages above the nearest page that `until` accepts (all
    // pages when none does) and opens the page of `name` above it.
    QWidget *pushNamedAndRemoveUntil(const QString &name, const RoutePredicate &until,
                                     const QVariant &argument = {});
    // The same for a page built by the caller (the navigator owns it).
    QWidget *pushAndRemoveUntil(QWidget *page, const RouteSettings &settings,
                                const RoutePredicate &until);
    // Closes the dialog on top, or else the page on top (never the first page).
    void pop(const QVariant &result = {}) override;
    bool canPop() const;
    // Pops pages until `until` accepts the page on top; the page left on top gets an empty result
    // for the page it had opened, as from pop().
    void popUntil(const RoutePredicate &until);

    // Makes a shown dialog a route above the pages; it leaves the navigator when it closes.
    void attachDialog(QDialog *dialog);
    // The dialogs shown over the pages, oldest first (also modal dialogs shown without
    // attachDialog).
    QList<QDialog *> openDialogs() const;
    void closeAllDialogs();

    QWidget *currentPage() const;
    RouteSettings currentRoute() const;
    // The route names of the pages, bottom first.
    QStringList routeStack() const;
    int depth() const { return int(m_routes.size()); }
    QWidget *pageAt(int index) const;

    static RoutePredicate withName(const QString &name);

Q_SIGNALS:
    void routeChanged();

private:
    struct Route
    {
        RouteSettings settings;
        QPointer<QWidget> page;
        ResultCallback onResult;
    };

    QWidget *pushRoute(const RouteSettings &settings, ResultCallback onResult);
    QWidget *pushPage(QWidget *page, const RouteSettings &settings, ResultCallback onResult);
    void removeTop(const QVariant *result);

    const RouteTable *m_table;
    QList<Route> m_routes;
    QList<QPointer<QDialog>> m_dialogs;
};

} // namespace brevane
