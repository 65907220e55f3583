#pragma once

#include "app/ui_kit/text_element.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QScroller>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace brevane::test {

// What a person sees wrong on a page: a text cut short without room to show it whole (also one
// shortened before it was shown, ending in an ellipsis, and a text laid out with no room at all),
// a label given room but left empty (a value or a figure that never came), a widget out of the
// window (or out of a scroll area that cannot be scrolled sideways), and a label that would read
// staff or server text as markup. One line per finding, naming the widget.
class ScreenSweep
{
public:
    static QStringList findings(QWidget *window)
    {
        QStringList found;
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (!widget->isVisibleTo(window) || !shownAt(widget))
                continue;
            const QString text = shownText(widget);
            if (widget->size().isEmpty()) {
                // A text given no room is not shown at all.
                if (!text.trimmed().isEmpty())
                    found << name(widget) + QStringLiteral(": text without room: ") + text;
                continue;
            }
            if (showsText(widget) && text.trimmed().isEmpty())
                found << name(widget) + QStringLiteral(": empty");
            if (endsInEllipsis(text))
                found << name(widget) + QStringLiteral(": text shortened: ") + text;
            const QString cut = cutText(widget);
            if (!cut.isEmpty())
                found << name(widget) + QStringLiteral(": text cut: ") + cut;
            const QString out = outside(widget, window);
            if (!out.isEmpty())
                found << name(widget) + QStringLiteral(": ") + out;
            if (auto *label = qobject_cast<QLabel *>(widget);
                label && !label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                found << name(widget) + QStringLiteral(": label reads markup: ") + label->text();
        }
        found.removeDuplicates();
        return found;
    }

    // Every text shown now in `window` and the dialogs over it, one a line.
    static QStringList shownTexts(QWidget *window)
    {
        QStringList texts;
        QList<QWidget *> roots{window};
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible())
                roots.append(top);
        }
        for (QWidget *root : std::as_const(roots)) {
            for (QWidget *widget : root->findChildren<QWidget *>()) {
                if (!widget->isVisible())
                    continue;
                const QString text = shownText(widget);
                if (!text.isEmpty())
                    texts << text;
            }
        }
        return texts;
    }

    static QString name(const QWidget *widget)
    {
        QStringList path;
        for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            if (!w->objectName().isEmpty()) {
                path.prepend(w->objectName());
                if (path.size() == 3)
                    break;
            }
        }
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
               path.join(QLatin1Char('/'));
    }

    // The text a widget shows: a label's, a text element's or a button's.
    static QString shownText(QWidget *widget)
    {
        if (auto *element = qobject_cast<TextElement *>(widget))
            return element->text();
        if (auto *label = qobject_cast<QLabel *>(widget))
            return label->pixmap().isNull() ? label->text() : QString();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        return {};
    }

    // Whether the widget is there to show a text: a text element, or a label without a picture.
    static bool showsText(QWidget *widget)
    {
        if (qobject_cast<TextElement *>(widget))
            return true;
        auto *label = qobject_cast<QLabel *>(widget);
        return label && label->pixmap().isNull() && !label->movie();
    }

    // A text cut before it was shown ends in the ellipsis ("tripleDots" or its one character).
    static bool endsInEllipsis(const QString &text)
    {
        const QString trimmed = text.trimmed();
        return trimmed.size() > 3 &&
               (trimmed.endsWith(QStringLiteral("...")) || trimmed.endsWith(QChar(0x2026)));
    }

private:
    // Whether a person can move the area's content sideways: by its scroll bar, by a swipe
    // gesture, or (the area bar of the floor) by a swipe the area handles itself.
    static bool scrollsSideways(QAbstractScrollArea *area)
    {
        return area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
               QScroller::hasScroller(area->viewport()) ||
               area->objectName() == QStringLiteral("AreaTables");
    }

    // Not scrolled out of sight: a widget a scroll area holds beyond its viewport is reached by
    // scrolling, so only what the viewport shows now is judged. Sideways that holds only where
    // the area can be moved sideways.
    static bool shownAt(QWidget *widget)
    {
        for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(w);
            if (!area || !area->viewport()->isAncestorOf(widget))
                continue;
            const QRect inViewport(widget->mapTo(area->viewport(), QPoint()), widget->size());
            const QRect view = area->viewport()->rect();
            if (inViewport.top() < view.top() || inViewport.bottom() > view.bottom())
                return false;
            if (scrollsSideways(area) &&
                (inViewport.left() < view.left() || inViewport.right() > view.right()))
                return false;
        }
        return true;
    }

    static QString cutText(QWidget *widget)
    {
        constexpr int kSlack = 1;
        if (auto *element = qobject_cast<TextElement *>(widget)) {
            if (element->text().isEmpty())
                return {};
            if (element->isTruncated(element->width()) ||
                element->heightForWidth(element->width()) > element->height() + kSlack)
                return element->text();
            return {};
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().isEmpty() || label->pixmap().isNull() == false)
                return {};
            const QRect room = label->contentsRect();
            const int margin = 2 * label->margin() + (label->indent() > 0 ? label->indent() : 0);
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height() + kSlack)
                    return label->text();
                return {};
            }
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, 100000, 100000), int(label->alignment()), label->text());
            if (needed.width() + margin > room.width() + kSlack ||
                needed.height() > room.height() + kSlack)
                return label->text();
            return {};
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) +
                                   (tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width() + 4);
                if (needed > tabs->tabRect(i).width())
                    return tabs->tabText(i);
            }
            return {};
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = button->text();
            // A button that paints its own face (a chip, a tile) is judged by its own tests.
            if (text.isEmpty() || !button->inherits("QPushButton"))
                return {};
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int needed = button->fontMetrics().horizontalAdvance(text) + icon;
            if (needed > button->contentsRect().width())
                return text;
        }
        return {};
    }

    static QString outside(QWidget *widget, QWidget *window)
    {
        // Inside a scroll area the viewport is the frame; sideways only when it cannot scroll so.
        for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(w);
            if (!area || !area->viewport()->isAncestorOf(widget))
                continue;
            if (scrollsSideways(area))
                return {};
            const int left = widget->mapTo(area->viewport(), QPoint()).x();
            if (left < 0 || left + widget->width() > area->viewport()->width())
                return QStringLiteral("wider than its scroll area");
            return {};
        }
        const QRect inWindow(widget->mapTo(window, QPoint()), widget->size());
        if (!window->rect().contains(inWindow))
            return QStringLiteral("outside the window");
        return {};
    }
};

} // namespace brevane::test
