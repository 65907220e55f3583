#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace brevane {

// The name and argument a page was opened with; a page keeps them for as long as it lives.
struct RouteSettings
{
    QString name;
    QVariant argument;
};

// Builds the page of one route. The page is built anew every time its route is pushed.
using PageFactory = std::function<QWidget *(const RouteSettings &)>;

// The routes one frame knows by name and the page each one opens. Each view has one table (the
// desktop's and the handheld's), and its navigator builds every page from it. Screens register
// their page under their route name, usually at load time; a name outside the table opens the
// table's unknown page, and a name of the table whose screen is not registered its unbuilt page.
class RouteTable
{
public:
    RouteTable(QStringList names, PageFactory unknownPage, PageFactory unbuiltPage);

    // The route names of the table, in the order given.
    const QStringList &routeNames() const { return m_names; }
    bool isKnownRoute(const QString &name) const { return m_names.contains(name); }

    // Registers (or replaces) the page of `name`. Returns false, and registers nothing, for a
    // name outside the table or an empty factory.
    bool registerRoute(const QString &name, PageFactory factory);
    bool isRegistered(const QString &name) const { return m_pages.contains(name); }
    // Forgets a registration (tests).
    void unregisterRoute(const QString &name) { m_pages.remove(name); }

    // The page of a route: the registered page, the unbuilt page for a known name without one
    // (or whose factory built nothing), the unknown page for any other name.
    QWidget *generateRoute(const RouteSettings &settings) const;

private:
    QStringList m_names;
    PageFactory m_unknownPage;
    PageFactory m_unbuiltPage;
    QHash<QString, PageFactory> m_pages;
};

} // namespace brevane
