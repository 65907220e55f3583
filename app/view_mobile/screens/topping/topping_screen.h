#pragma once

#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/domain/catalog/product_option.h"
#include "app/view_mobile/common/option_page_view.h"
#include "app/widgets/lazy_list_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace brevane::mobile {

class GradientButtonMb;

// The option tiles of one group: `columns` a row, each tile `ratio` times as wide as high.
class OptionGrid : public QWidget
{
    Q_OBJECT
public:
    OptionGrid(int columns, double ratio, QWidget *parent = nullptr);
    void addTile(QWidget *tile);
    const QList<QWidget *> &tiles() const { return m_tiles; }
    int columns() const { return m_columns; }
    double ratio() const { return m_ratio; }
    // The size of one tile at the current width.
    QSize tileSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    int m_columns;
    double m_ratio;
    QList<QWidget *> m_tiles;
};

// The option items of one group: `columns` a row, each tile `ratio` times as wide as high, on
// the grid's grey. The tiles are made as they come into view, so a group of any size opens at
// once.
class OptionItemGrid : public LazyListView
{
    Q_OBJECT
public:
    OptionItemGrid(int columns, double ratio, QWidget *parent = nullptr);
    // `count` tiles, each made by `factory` when it is shown.
    void setTiles(int count, Factory factory);
    // The tiles made now.
    QList<QWidget *> tiles() const { return shownRows(); }
    int columns() const { return m_columns; }
    double ratio() const { return m_ratio; }
    // The size of one tile at the current width.
    QSize tileSize() const;

private:
    int m_columns;
    double m_ratio;
};

// One option tile: the item's name in black at the menu's text size, struck through when sold
// out; with a chosen quantity, "x<quantity>" and a clear button at its lower right.
class OptionTile : public QWidget
{
    Q_OBJECT
public:
    OptionTile(const ProductOptionItem &item, const QString &displayName, double textSize,
               QWidget *parent = nullptr);

    GradientButtonMb *button() const { return m_button; }
    QLabel *label() const { return m_label; }
    QLabel *quantity() const { return m_quantity; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void chosen();
    void cleared();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    GradientButtonMb *m_button;
    QLabel *m_label;
    QLabel *m_quantity = nullptr;
    QToolButton *m_clear = nullptr;
};

// One chosen item of a group: quantity, name and comments, and its comment and remove buttons.
class ChosenRow : public QWidget
{
    Q_OBJECT
public:
    ChosenRow(const ProductOptionItem &item, const QString &displayName, QWidget *parent = nullptr);

    QToolButton *commentButton() const { return m_comment; }
    QToolButton *removeButton() const { return m_remove; }
    QLabel *quantity() const { return m_quantity; }
    QLabel *name() const { return m_name; }
    QStringList commentTexts() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_quantity;
    QLabel *m_name;
    QList<QLabel *> m_comments;
    QToolButton *m_comment;
    QToolButton *m_remove;
};

// The page of one option group: the chosen list (a quarter of the screen's height), then the
// group panel in a dotted frame: title, count, page number and the tiles.
class OptionGroupPage : public QWidget
{
    Q_OBJECT
public:
    OptionGroupPage(QWidget *parent = nullptr) : QWidget(parent) {}

    QList<ChosenRow *> chosenRows;
    QLabel *title = nullptr;
    QLabel *count = nullptr;
    QLabel *pageNumber = nullptr;
    OptionItemGrid *grid = nullptr;
    QWidget *panel = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The option groups of a basket line (or of an option item's second level), one group a page,
// worked entirely through the opener's basket: it asks for the groups at start, sends a choice
// or a removal per tap and confirms with "action.ok". It is popped with a result (the text of
// "action.ok") only when the basket has applied the choice; the back control pops it without one.
class ToppingScreen : public QWidget
{
    Q_OBJECT
public:
    ToppingScreen(QString storeCode, QString code, QString name, bool secondLevel,
                  qsizetype groupIndex, qsizetype itemIndex, PurchaseProductBloc &basket,
                  QWidget *parent = nullptr);

    OptionPageView *pageView() const { return m_pages; }
    OptionGroupPage *groupPage(int index) const;
    QPushButton *nextButton() const { return m_next; }
    QPushButton *okButton() const { return m_ok; }
    QToolButton *menuButton() const { return m_menu; }
    QToolButton *backButton() const { return m_back; }
    double tileShape() const { return m_tileShape; }
    PurchaseProductBloc &basket() const { return *m_basket; }

    // A value of the display-option menu: a tile shape, or a display mode for every tile.
    void chooseOption(const QString &value);
    void back();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onState();
    void rebuild(const purchase_product::FetchToppingProduct &shown);
    QWidget *buildPage(const ProductOption &group, int g, int n);
    void choose(int g, int itemIndex, bool soldOut);
    void openComment(int g, int itemIndex, const ProductOptionItem &item);
    void showErrorDialog();
    QString displayMode() const;

    QPointer<PurchaseProductBloc> m_basket;
    QString m_storeCode;
    QString m_code;
    bool m_secondLevel;
    qsizetype m_groupIndex;
    qsizetype m_itemIndex;
    double m_tileShape = 1.0;
    std::optional<purchase_product::FetchToppingProduct> m_shown;

    QToolButton *m_back;
    QToolButton *m_menu;
    OptionPageView *m_pages;
    QPushButton *m_next;
    QPushButton *m_ok;
};

} // namespace brevane::mobile
