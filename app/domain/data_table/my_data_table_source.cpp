/*
 * Counts the selected rows of a table model and passes the count and row taps to optional
 * callbacks. The count moves by one per reported change, so a derived model must report each
 * change once and clear the count when it replaces its rows.
 */
#include "app/domain/data_table/my_data_table_source.h"

namespace brevane {

MyDataTableSource::MyDataTableSource(QObject *parent, SelectChanged onSelectChanged,
                                     TapRow onTapRow)
    : QAbstractTableModel(parent), m_onSelectChanged(std::move(onSelectChanged)),
      m_onTapRow(std::move(onTapRow))
{
}

int MyDataTableSource::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, which has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(itemCount());
}

void MyDataTableSource::clearSelectedCount()
{
    m_selectedCount = 0;
    if (m_onSelectChanged)
        m_onSelectChanged(m_selectedCount);
}

void MyDataTableSource::rowSelectionChanged(int row, bool wasSelected, bool isSelected)
{
    if (wasSelected == isSelected)
        return;
    m_selectedCount += isSelected ? 1 : -1;
    if (m_onSelectChanged)
        m_onSelectChanged(m_selectedCount);
    // Without columns, columnCount() - 1 would be -1; the floor keeps it at 0.
    const int lastColumn = qMax(0, columnCount() - 1);
    Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
}

void MyDataTableSource::rowTapped(int row) const
{
    if (m_onTapRow)
        m_onTapRow(row);
}

} // namespace brevane
