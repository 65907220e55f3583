/*
 * Turns a route name into a page: the fixed name list is asked first, then the registered
 * factories, with one fallback page for each miss.
 */
#include "app/widgets/navigation/route_table.h"

namespace brevane {

RouteTable::RouteTable(QStringList names, PageFactory unknownPage, PageFactory unbuiltPage)
    : m_names(std::move(names)), m_unknownPage(std::move(unknownPage)),
      m_unbuiltPage(std::move(unbuiltPage))
{
}

bool RouteTable::registerRoute(const QString &name, PageFactory factory)
{
    // An empty std::function would throw when generateRoute calls it, so it is refused here.
    if (!isKnownRoute(name) || !factory)
        return false;
    m_pages.insert(name, std::move(factory));
    return true;
}

QWidget *RouteTable::generateRoute(const RouteSettings &settings) const
{
    if (!isKnownRoute(settings.name))
        return m_unknownPage(settings);
    const auto found = m_pages.constFind(settings.name);
    if (found != m_pages.constEnd()) {
        if (QWidget *page = (*found)(settings))
            return page;
    }
    return m_unbuiltPage(settings);
}

} // namespace brevane
