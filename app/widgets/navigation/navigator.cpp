/*
 * Keeps a list of routes in step with the pages of a QStackedWidget, and beside it a list of
 * dialogs that lie above them. Pushes go through pushPage() and page removals through removeTop();
 * the public methods emit routeChanged() once, after the whole change to the pages. pop() asks
 * openDialogs() first and touches the pages only when no dialog is open. A shared list of living
 * navigators decides which one is the application's.
 */
#include "app/widgets/navigation/navigator.h"

#include <QApplication>
#include <QDialog>

namespace brevane {

namespace {

QList<Navigator *> &navigators()
{
    // Made on first use, so it exists before the first navigator registers itself.
    static QList<Navigator *> list;
    return list;
}

} // namespace

Navigator::Navigator(const RouteTable &routes, QWidget *parent)
    : QStackedWidget(parent), m_table(&routes)
{
    setObjectName(QStringLiteral("Navigator"));
    navigators().append(this);
    Navigation::setInstance(this);
}

Navigator::~Navigator()
{
    navigators().removeAll(this);
    // Another navigator takes over only if this one was current: with A created before B,
    // destroying B makes A current, while destroying A leaves B in place.
    if (&Navigation::instance() == this)
        Navigation::setInstance(navigators().isEmpty() ? nullptr : navigators().last());
}

Navigator *Navigator::instance()
{
    return navigators().isEmpty() ? nullptr : navigators().last();
}

Navigator *Navigator::of(const QWidget *widget)
{
    // The walk starts at the widget itself and follows parents across windows, so a dialog whose
    // parent is a page finds that page's navigator.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return navigator;
    }
    return instance();
}

Navigator::RoutePredicate Navigator::withName(const QString &name)
{
    return [name](const RouteSettings &settings) { return settings.name == name; };
}

QWidget *Navigator::pushRoute(const RouteSettings &settings, ResultCallback onResult)
{
    return pushPage(m_table->generateRoute(settings), settings, std::move(onResult));
}

QWidget *Navigator::pushPage(QWidget *page, const RouteSettings &settings, ResultCallback onResult)
{
    page->setProperty("routeName", settings.name);
    // Recorded before the stack changes, so a slot on currentChanged already sees the new page as
    // currentPage().
    m_routes.append(Route{settings, page, std::move(onResult)});
    addWidget(page);
    setCurrentWidget(page);
    return page;
}

QWidget *Navigator::pushNamed(const QString &name, const QVariant &argument,
                              ResultCallback onResult)
{
    QWidget *page = pushRoute(RouteSettings{name, argument}, std::move(onResult));
    Q_EMIT routeChanged();
    return page;
}

QWidget *Navigator::push(QWidget *page, const RouteSettings &settings, ResultCallback onResult)
{
    pushPage(page, settings, std::move(onResult));
    Q_EMIT routeChanged();
    return page;
}

QWidget *Navigator::pushReplacementNamed(const QString &name, const QVariant &argument)
{
    // The null result means the replaced page's callback does not run. Even the only page can be
    // replaced, leaving the stack empty until the push below.
    if (!m_routes.isEmpty())
        removeTop(nullptr);
    return pushNamed(name, argument);
}

QWidget *Navigator::pushNamedAndRemoveUntil(const QString &name, const RoutePredicate &until,
                                            const QVariant &argument)
{
    closeAllDialogs();
    while (!m_routes.isEmpty() && !until(m_routes.last().settings))
        removeTop(nullptr);
    return pushNamed(name, argument);
}

QWidget *Navigator::pushAndRemoveUntil(QWidget *page, const RouteSettings &settings,
                                       const RoutePredicate &until)
{
    closeAllDialogs();
    while (!m_routes.isEmpty() && !until(m_routes.last().settings))
        removeTop(nullptr);
    return push(page, settings);
}

// Takes the top route off without emitting routeChanged(). The list must not be empty. A null
// `result` drops the callback unheard, while a pointer to an empty QVariant still calls it.
void Navigator::removeTop(const QVariant *result)
{
    Route route = m_routes.takeLast();
    if (route.page) {
        removeWidget(route.page);
        // The call may come from a handler of this very page, so deletion waits for the event
        // loop.
        route.page->deleteLater();
    }
    if (!m_routes.isEmpty() && m_routes.last().page)
        setCurrentWidget(m_routes.last().page);
    // Runs last, when the page beneath is current again and the route is off the list, so the
    // callback sees the stack as it is after the removal.
    if (result && route.onResult)
        route.onResult(*result);
}

bool Navigator::canPop() const
{
    return !openDialogs().isEmpty() || m_routes.size() > 1;
}

void Navigator::pop(const QVariant &result)
{
    const QList<QDialog *> dialogs = openDialogs();
    if (!dialogs.isEmpty()) {
        QDialog *top = dialogs.last();
        // Stored before reject(), because handlers of the dialog's finished signal run inside that
        // call and can read it there.
        top->setProperty("navigatorResult", result);
        top->reject();
        return;
    }
    if (m_routes.size() <= 1)
        return; // the first page stays
    removeTop(&result);
    Q_EMIT routeChanged();
}

void Navigator::popUntil(const RoutePredicate &until)
{
    // Only the page that stays learns that the page it opened has gone (with an empty result):
    // the callbacks of the pages in between belong to pages that are being removed as well.
    const auto staysAfterNext = [&] {
        // Asked before the top is removed, so it looks at the route below it. Going from home, a,
        // b, c back to home, it is false for c and b and true for a, whose callback came from
        // home.
        return m_routes.size() <= 2 || until(m_routes.at(m_routes.size() - 2).settings);
    };
    bool changed = false;
    const QVariant noResult;
    // The size check keeps the first page even when `until` accepts none.
    while (m_routes.size() > 1 && !until(m_routes.last().settings)) {
        removeTop(staysAfterNext() ? &noResult : nullptr);
        changed = true;
    }
    if (changed)
        Q_EMIT routeChanged();
}

void Navigator::attachDialog(QDialog *dialog)
{
    // A second attach would list the dialog twice and double its connections.
    if (!dialog || m_dialogs.contains(dialog))
        return;
    m_dialogs.append(dialog);
    // This covers a normal close; the destroyed handler below covers a dialog deleted without one.
    connect(dialog, &QDialog::finished, this, [this, dialog] { m_dialogs.removeAll(dialog); });
    // Checked without reading the pointers: a dialog being destroyed is no QDialog any more.
    connect(dialog, &QObject::destroyed, this, [this] {
        m_dialogs.removeIf([](const QPointer<QDialog> &open) { return open.isNull(); });
    });
}

QList<QDialog *> Navigator::openDialogs() const
{
    QList<QDialog *> open;
    for (const QPointer<QDialog> &dialog : m_dialogs) {
        // A hidden dialog stays attached but does not count as open until it is visible again.
        if (dialog && dialog->isVisible() && !dialog->property("busyOverlay").toBool())
            open.append(dialog);
    }
    // Modal dialogs opened directly over the main window are routes too.
    const QWidget *frame = window();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (!dialog || !dialog->isVisible() || !dialog->isModal() || open.contains(dialog))
            continue;
        if (dialog->property("busyOverlay").toBool())
            continue; // the busy overlay belongs to the frame, not to a route
        // A dialog whose parent sits in another dialog has that dialog as its window, so it counts
        // only when attached.
        if (dialog->parentWidget() && dialog->parentWidget()->window() == frame)
            open.append(dialog);
    }
    return open;
}

void Navigator::closeAllDialogs()
{
    QList<QDialog *> dialogs = openDialogs();
    // Works from the top down on a list taken once, so a dialog opened while these close is not
    // part of the loop.
    while (!dialogs.isEmpty()) {
        QDialog *top = dialogs.takeLast();
        top->reject();
    }
}

QWidget *Navigator::currentPage() const
{
    // Null for an empty stack, and also when the top page was deleted elsewhere.
    return m_routes.isEmpty() ? nullptr : m_routes.last().page.data();
}

RouteSettings Navigator::currentRoute() const
{
    return m_routes.isEmpty() ? RouteSettings{} : m_routes.last().settings;
}

QStringList Navigator::routeStack() const
{
    QStringList names;
    for (const Route &route : m_routes)
        names.append(route.settings.name);
    return names;
}

QWidget *Navigator::pageAt(int index) const
{
    return index >= 0 && index < m_routes.size() ? m_routes.at(index).page.data() : nullptr;
}

} // namespace brevane
