#pragma once

#include "app/domain/catalog/product.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QTableWidget;

namespace brevane {
class CatalogBloc;
}

namespace brevane::mobile {

class AppBar;

// The sold-out products of the order-add screen's catalog, read only: numbered from 1 over every
// category, narrowed by a keyword that matches the short names. It follows the catalog holder it
// is given (a retry from here reloads that catalog) and never closes it.
class SoldoutListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SoldoutListScreen(CatalogBloc &catalog, QWidget *parent = nullptr);

    QLineEdit *keywordField() const { return m_keyword; }
    QWidget *searchButton() const { return m_search; }
    // The keyword in use (lower case).
    QString keyword() const { return m_keywordText; }
    // The table while it shows; its rows as ("1", "name") pairs.
    QTableWidget *table() const { return m_table; }
    QList<QStringList> rows() const;
    QLabel *noDataText() const { return m_noData; }
    QLabel *retryText() const { return m_retry; }
    bool isBusy() const;
    AppBar *appBar() const { return m_bar; }

    // Sets the keyword to the field's text and shows the table again.
    void submitKeyword();

    // The sold-out products of the catalog, in catalog order.
    static QList<Product> soldOutProducts(const CatalogBloc &catalog);
    // Whether the product's short names contain `keyword` (lower case); every product matches an
    // empty keyword.
    static bool matches(const Product &product, const QString &keyword);
    // The name cell: both short names with a blank between, the first alone when the second is
    // blank.
    static QString nameOf(const Product &product);

private:
    void rebuild();

    QPointer<CatalogBloc> m_catalog;
    AppBar *m_bar;
    QLineEdit *m_keyword;
    QWidget *m_search;
    QString m_keywordText;
    QWidget *m_area;
    QProgressBar *m_busy;
    QTableWidget *m_table = nullptr;
    QLabel *m_noData = nullptr;
    QLabel *m_retry = nullptr;
};

} // namespace brevane::mobile
