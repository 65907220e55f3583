#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace brevane {

// The common base of the row models behind the desktop's paged grids (the order list and the
// order detail). It counts the selected rows and reports the count; the typed rows live in
// DataTableSource<Row>, and each grid's model derives from that and gives the columns and cells.
class MyDataTableSource : public QAbstractTableModel
{
    Q_OBJECT

public:
    using SelectChanged = std::function<void(int selectedCount)>;
    using TapRow = std::function<void(int row)>;

    explicit MyDataTableSource(QObject *parent = nullptr, SelectChanged onSelectChanged = {},
                               TapRow onTapRow = {});

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int selectedCount() const { return m_selectedCount; }

protected:
    virtual qsizetype itemCount() const = 0;

    // Forgets every selection and reports 0 selected rows.
    void clearSelectedCount();
    // Counts a row's selection change (nothing when it did not really change), reports the new
    // count and has the grid redraw the row.
    void rowSelectionChanged(int row, bool wasSelected, bool isSelected);
    // Tells the owner that a row was tapped.
    void rowTapped(int row) const;

private:
    SelectChanged m_onSelectChanged;
    TapRow m_onTapRow;
    int m_selectedCount = 0;
};

} // namespace brevane
