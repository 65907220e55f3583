#pragma once

#include "app/application/sold_out/sold_out_event.h"
#include "app/application/sold_out/sold_out_state.h"
#include "app/bloc/bloc.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace brevane {

// The restock list of the sold-out screen: the store's inventory records, edited here and sent to
// the server as a whole. A row being edited is either a new row made from a tapped product or the
// selected list row. Rows of one product of one store are the same record, whatever their
// business day.
class SoldOutBloc : public Bloc<SoldOutEvent, SoldOutState>
{
public:
    explicit SoldOutBloc(QObject *parent = nullptr);

    const QList<ProductDTO> &rows() const { return m_rows; }
    // Rows taken off the list that go as deletions with the next send.
    const QList<ProductDTO> &deletedRows() const { return m_deleted; }
    // The row being edited, if any.
    std::optional<ProductDTO> currentRow() const;

    qsizetype numberOfItemsSoldOut() const { return m_rows.size(); }
    bool isHaveItemSelected() const;
    // The remaining quantity of the row being edited, "" without one.
    QString displayQuantityProductDTO() const;

private:
    QCoro::Task<> load(Emitter &emit);
    QCoro::Task<> send(Emitter &emit);
    void selectProduct(const Product &product, Emitter &emit);
    void selectRow(const ProductDTO &row);
    void apply(qint64 quantity, Emitter &emit);
    void decrease();
    void deleteSelected();

    // The row being edited: the list row it stands for, or the new row.
    ProductDTO *current();
    qsizetype indexOf(const ProductDTO &row) const;
    // Takes the row off the list; a row the server holds goes as a deletion with the next send.
    void takeOut(qsizetype index);
    static QString keyOf(const ProductDTO &row);

    QList<ProductDTO> m_rows;
    QList<ProductDTO> m_deleted;
    // A new row not yet in the list, or the key of the list row being edited.
    std::optional<ProductDTO> m_newRow;
    std::optional<QString> m_currentKey;
    // The products whose records the server holds, as far as this screen knows.
    QSet<QString> m_serverKeys;
};

} // namespace brevane
