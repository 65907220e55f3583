#pragma once

#include "app/application/customer/customer_bloc.h"
#include "app/widgets/lazy_list_view.h"

#include <QAbstractButton>
#include <QMargins>
#include <QScrollArea>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace brevane::mobile::customer_screens {

// What the customer screens show while their holder loads.
QWidget *progressIndicator(QWidget *parent);
// A translated text centred in the space it is given.
QLabel *centredText(const QString &key, QWidget *parent);
// Deletes every element of `layout` (once the events under way are over).
void clearLayout(QLayout *layout);

// The results of a customer search drawn into `results` (cleared first): a progress while the
// holder searches or loads, the not-found text, or a scrolling column of the found customers with
// `makeRow` building each row as it comes into view (the rows are all as high as the first).
// `progress` and `notFound` are set to the shown progress and text, or to null; the list is
// returned (null when none is shown).
LazyListView *showSearchResults(QWidget *owner, QVBoxLayout *results, const CustomerState &state,
                                QMargins margins, int spacing,
                                std::function<QWidget *(const Customer &, QWidget *parent)> makeRow,
                                QWidget *&progress, QWidget *&notFound);
// The rows of `list` made now, as `Row`.
template <class Row> QList<Row *> shownRowsOf(const LazyListView *list)
{
    QList<Row *> rows;
    if (!list)
        return rows;
    for (QWidget *shown : list->shownRows()) {
        if (auto *row = qobject_cast<Row *>(shown))
            rows.append(row);
    }
    return rows;
}

// The link button of a customer: a chain when the customer is not linked, a broken chain when it
// is. `filled` draws it white on a blue round ground, else in blue on nothing.
class LinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    LinkButton(bool linked, bool filled, QWidget *parent = nullptr);
    bool isLinked() const { return m_linked; }
    void setLinked(bool linked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_linked;
    bool m_filled;
};

// A magnifier button at the end of a search field.
class SearchIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SearchIconButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A scrolling list with its scroll bar always shown that can always be pulled down (by touch,
// mouse or the wheel) from its top: a pull far enough runs `onRefresh`.
class RefreshList : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 60;

    RefreshList(std::function<void()> onRefresh, QWidget *parent = nullptr);
    // The column the rows go in.
    QWidget *content() const { return m_content; }
    void addRow(QWidget *row);
    // Runs the refresh as a pull does.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onRefresh;
    QWidget *m_content;
    std::optional<qreal> m_pressY;
    int m_wheelPull = 0;
};

} // namespace brevane::mobile::customer_screens

