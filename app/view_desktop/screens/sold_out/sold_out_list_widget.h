#pragma once

#include "app/domain/catalog/product_dto.h"

#include <QPointer>
#include <QScrollArea>

class QPropertyAnimation;
class QVBoxLayout;

namespace brevane {

class SoldOutBloc;

// One entry of the restock list: remaining quantity, menu name, "Today" or "Everyday" and a bar
// in the check type's colour; grey while it is selected. A tap selects or unselects it.
class SoldOutRow : public QWidget
{
    Q_OBJECT
public:
    SoldOutRow(ProductDTO row, std::function<void()> onTap, QWidget *parent = nullptr);

    const ProductDTO &entry() const { return m_row; }
    QColor barColor() const { return m_row.color(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ProductDTO m_row;
    std::function<void()> m_onTap;
};

// The restock list: a spinner while the holder works, the rows after; after an entry is applied
// it scrolls to its end so a new row comes into view.
class SoldOutListWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit SoldOutListWidget(SoldOutBloc *soldOutBloc, QWidget *parent = nullptr);

    QList<SoldOutRow *> rows() const;
    bool isShowingSpinner() const;
    // Scrolls to 100 beyond the current end in 500 ms, when the list is on screen.
    void scrollToBottom();
    QPropertyAnimation *scrollAnimation() const { return m_scroll; }

private:
    void rebuild();

    QPointer<SoldOutBloc> m_bloc;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QWidget *m_spinner = nullptr;
    QPropertyAnimation *m_scroll;
    bool m_scrollPending = false;
};

} // namespace brevane
