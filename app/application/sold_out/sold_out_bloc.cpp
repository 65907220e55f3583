/*
 * Each edit changes m_rows in memory and then publishes a copy of the whole list; the server is
 * reached only by load() and send(). The row under edit is either m_newRow or the list row named
 * by m_currentKey, never both, and current() resolves which. When neither is set, as after
 * apply(), the quantity buttons fall back to the rows marked selected. Rows taken off collect in
 * m_deleted until a send is accepted, while m_serverKeys remembers which products the server
 * holds.
 */
#include "app/application/sold_out/sold_out_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/catalog_repositoty.h"

namespace brevane {

SoldOutBloc::SoldOutBloc(QObject *parent) : Bloc(SoldOutInitial{}, parent)
{
    // Captured by copy in the handlers below, since this local lambda ends with the constructor
    // while they live on.
    auto rowsChanged = [this](Emitter &emit) { emit(RequestSuccess{m_rows}); };
    on<SelectProductSoldOutRequest>(
        [this](const SelectProductSoldOutRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (e.product)
                selectProduct(*e.product, emit);
            co_return;
        });
    on<SelectCheckTypeSoldOutRequest>([this, rowsChanged](const SelectCheckTypeSoldOutRequest &e,
                                                          Emitter &emit) -> QCoro::Task<> {
        emit(Loading{});
        // Without a row under edit nothing changes, but the list is still published so that
        // Loading is followed by a result.
        if (ProductDTO *row = current())
            row->checkType = e.checkType;
        rowsChanged(emit);
        co_return;
    });
    on<ApplySoldOutRequest>([this](const ApplySoldOutRequest &e, Emitter &emit) -> QCoro::Task<> {
        apply(e.quantity, emit);
        co_return;
    });
    on<IncreQuantityRequest>(
        [this, rowsChanged](const IncreQuantityRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(Loading{});
            if (ProductDTO *row = current()) {
                // A new row counts up outside the list, so the published rows stay the same until
                // it is applied; a list row changes at once.
                ++row->quantity;
            } else {
                // After an apply no row is under edit but the applied one stays selected, so the
                // button still reaches it here.
                for (ProductDTO &listed : m_rows) {
                    if (listed.selected)
                        ++listed.quantity;
                }
            }
            rowsChanged(emit);
            co_return;
        });
    on<DecreQuantityRequest>(
        [this, rowsChanged](const DecreQuantityRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(Loading{});
            decrease();
            rowsChanged(emit);
            co_return;
        });
    on<DeleteItemRequest>(
        [this, rowsChanged](const DeleteItemRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(Loading{});
            deleteSelected();
            rowsChanged(emit);
            co_return;
        });
    on<SelectItemSoldOutRequest>(
        [this, rowsChanged](const SelectItemSoldOutRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(Loading{});
            selectRow(e.row);
            rowsChanged(emit);
            co_return;
        });
    on<ToggleItemRequest>(
        [this, rowsChanged](const ToggleItemRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(Loading{});
            for (ProductDTO &row : m_rows) {
                if (row.selected)
                    row.toggleCheckType();
            }
            rowsChanged(emit);
            co_return;
        });
    on<SetSoldOutRequest>([this](const SetSoldOutRequest &, Emitter &emit) { return send(emit); });
    on<LoadingProductDTOsRequest>(
        [this](const LoadingProductDTOsRequest &, Emitter &emit) { return load(emit); });
}

QString SoldOutBloc::keyOf(const ProductDTO &row)
{
    // The separator keeps different pairs apart: store "1" with menu "23" and store "12" with menu
    // "3" would both give "123" without it.
    return row.storeCode + QLatin1Char('\n') + row.menuCode;
}

qsizetype SoldOutBloc::indexOf(const ProductDTO &row) const
{
    const QString key = keyOf(row);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (keyOf(m_rows[i]) == key)
            return i;
    }
    return -1;
}

// The pointer goes into m_newRow or m_rows, so it must not be used after either is reset, replaced
// or resized. A key that is no longer on the list, for example after a reload, gives null.
ProductDTO *SoldOutBloc::current()
{
    if (m_newRow)
        return &*m_newRow;
    if (!m_currentKey)
        return nullptr;
    for (ProductDTO &row : m_rows) {
        if (keyOf(row) == *m_currentKey)
            return &row;
    }
    return nullptr;
}

std::optional<ProductDTO> SoldOutBloc::currentRow() const
{
    // The cast only reuses the lookup; current() itself changes nothing, and the caller gets a
    // copy.
    if (const ProductDTO *row = const_cast<SoldOutBloc *>(this)->current())
        return *row;
    return std::nullopt;
}

bool SoldOutBloc::isHaveItemSelected() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(),
                       [](const ProductDTO &row) { return row.selected; });
}

QString SoldOutBloc::displayQuantityProductDTO() const
{
    const std::optional<ProductDTO> row = currentRow();
    return row ? QString::number(row->quantity) : QString();
}

void SoldOutBloc::takeOut(qsizetype index)
{
    ProductDTO row = m_rows.takeAt(index);
    // A row added here and never accepted by the server has nothing to delete there, so it is
    // simply dropped.
    if (!m_serverKeys.contains(keyOf(row)))
        return;
    row.markedForDelete = true;
    row.selected = false;
    m_deleted.append(row);
}

QCoro::Task<> SoldOutBloc::load(Emitter &emit)
{
    emit(Loading{});
    CatalogRepositoty repository;
    QList<ProductDTO> rows = co_await repository.getSoldOutListProductDTO();
    // Checked before anything is stored: a reply that comes after the emitter is done leaves the
    // list and the known keys as they were.
    if (emit.isDone())
        co_return;
    m_rows = std::move(rows);
    m_serverKeys.clear();
    for (const ProductDTO &row : std::as_const(m_rows))
        m_serverKeys.insert(keyOf(row));
    emit(RequestSuccess{m_rows});
}

void SoldOutBloc::selectProduct(const Product &product, Emitter &emit)
{
    emit(Loading{});
    const ProductDTO made = ProductDTO::forProduct(product, CatalogRepositoty().getStoreNo());
    // Tapping the product being edited again keeps its edits.
    const ProductDTO *editing = current();
    if (!editing || keyOf(*editing) != keyOf(made)) {
        m_newRow = made;
        m_currentKey.reset();
    }
    // The marks go even when the edits are kept. m_currentKey does not depend on them, so a list
    // row under edit stays under edit.
    for (ProductDTO &row : m_rows)
        row.selected = false;
    emit(ClearKeyboardState{});
    emit(RequestSuccess{m_rows});
}

void SoldOutBloc::selectRow(const ProductDTO &tapped)
{
    const qsizetype index = indexOf(tapped);
    // The tapped row keeps its mark for select() to work from. With index -1 every row is
    // deselected.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (i != index)
            m_rows[i].selected = false;
    }
    if (index < 0) {
        m_newRow.reset();
        m_currentKey.reset();
        return;
    }
    m_rows[index].select();
    m_newRow.reset();
    // Read after select(), because a tap can also deselect; the row is under edit only if it ended
    // up selected.
    if (m_rows[index].selected)
        m_currentKey = keyOf(m_rows[index]);
    else
        m_currentKey.reset();
}

void SoldOutBloc::apply(qint64 quantity, Emitter &emit)
{
    emit(Loading{});
    if (!current()) {
        // Searched from the end, so with several rows selected the last one is applied.
        for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it) {
            if (it->selected) {
                m_currentKey = keyOf(*it);
                break;
            }
        }
    }
    if (ProductDTO *editing = current()) {
        // A copy, because the editing pointer may lead into m_rows, which is deselected and
        // perhaps appended to below.
        ProductDTO row = *editing;
        for (ProductDTO &listed : m_rows)
            listed.selected = false;
        row.selected = true;
        // Zero is a real quantity and is stored; -1 keeps the row's own, so a row counted up to 4
        // stays at 4.
        if (quantity >= 0)
            row.quantity = quantity;
        const qsizetype index = indexOf(row);
        if (index >= 0) {
            m_rows[index].copyWith(row);
            m_rows[index].selected = true;
        } else {
            m_rows.append(row);
        }
        // The product is back on the list: its pending deletion would remove it again.
        const QString key = keyOf(row);
        m_deleted.removeIf([&key](const ProductDTO &gone) { return keyOf(gone) == key; });
    }
    m_newRow.reset();
    m_currentKey.reset();
    emit(ApplySoldOutRequestSuccess{});
    emit(RequestSuccess{m_rows});
}

void SoldOutBloc::decrease()
{
    if (ProductDTO *row = current()) {
        if (row->quantity > 0) {
            --row->quantity;
            return;
        }
        // Looked up before the reset, since row may point into m_newRow. A new row that is not
        // listed gives -1 and just disappears.
        const qsizetype index = indexOf(*row);
        m_newRow.reset();
        m_currentKey.reset();
        if (index >= 0)
            takeOut(index);
        return;
    }
    // Counts 2 down to 1 and 1 down to 0; the next press at 0 takes the row off. The loop ends
    // there because the removal shifts the later indexes.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].selected)
            continue;
        if (m_rows[i].quantity == 0) {
            takeOut(i);
            return;
        }
        --m_rows[i].quantity;
    }
}

void SoldOutBloc::deleteSelected()
{
    if (m_rows.isEmpty())
        return;
    // One row goes per request: the first selected one from the top.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].selected) {
            ProductDTO row = m_rows.takeAt(i);
            row.markedForDelete = true;
            row.selected = false;
            m_deleted.append(row);
            break;
        }
    }
    m_newRow.reset();
    m_currentKey.reset();
}

QCoro::Task<> SoldOutBloc::send(Emitter &emit)
{
    emit(Loading{});
    // What goes is fixed now; edits made while the server answers go with the next send.
    const QList<ProductDTO> sentRows = m_rows;
    const QList<ProductDTO> sentDeletions = m_deleted;
    CatalogRepositoty repository;
    const bool accepted = co_await repository.soldOutListProductDTO(sentRows + sentDeletions);
    // Nothing is settled once the emitter is done: the deletions stay pending and the known keys
    // unchanged.
    if (emit.isDone())
        co_return;
    if (accepted) {
        for (const ProductDTO &gone : sentDeletions) {
            m_serverKeys.remove(keyOf(gone));
            // Looked up again, because apply() may have withdrawn this deletion during the wait.
            // Deletions added meanwhile stay for the next send.
            const qsizetype index = m_deleted.indexOf(gone);
            if (index >= 0)
                m_deleted.removeAt(index);
        }
        for (const ProductDTO &row : sentRows)
            m_serverKeys.insert(keyOf(row));
    } else {
        // m_deleted is left as it was, so the next send repeats these deletions.
        qCInfo(lcApplication) << "the restock list was not accepted";
        emit(RequestFailure{QStringLiteral("Set sold out request failure")});
    }
    emit(RequestSuccess{m_rows});
}

} // namespace brevane
