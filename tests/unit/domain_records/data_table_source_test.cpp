/*
 * Exercises a list-backed Qt table model through a small two-column subclass, then the emptiness
 * rule of the password value object. The subclass reads rows through items() and writes through
 * mutableItems(), so it has to report each selection change to the base itself. The base keeps the
 * running count and passes it to the callback given at construction, which the first test records.
 */
#include "app/domain/data_table/data_table_source.h"
#include "app/domain/value_objects/password.h"

#include "tests/unit/domain_records/qt_printers.h"

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

struct Row
{
    QString name;
    double total = 0;
    bool selected = false;
};

// A two-column grid over Row, selecting rows as the order list does.
class RowSource : public DataTableSource<Row>
{
public:
    using DataTableSource<Row>::DataTableSource;

    int columnCount(const QModelIndex & = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Row &row = items().at(index.row());
        return index.column() == 0 ? QVariant(row.name) : QVariant(row.total);
    }
    // The old flag is read before the write because the base needs both values: equal ones must
    // leave the count alone.
    void select(int row, bool selected)
    {
        const bool was = items().at(row).selected;
        mutableItems()[row].selected = selected;
        rowSelectionChanged(row, was, selected);
    }
};

QStringList names(const RowSource &source)
{
    QStringList out;
    for (const Row &r : source.items())
        out.append(r.name);
    return out;
}

TEST(DataTableSource, SetDataClearsTheSelection)
{
    QList<int> reported;
    RowSource source(nullptr, [&](int count) { reported.append(count); });
    source.setData({{"a", 1}, {"b", 2}, {"c", 3}});
    source.select(0, true);
    source.select(2, true);
    source.select(2, true); // already selected: not counted again
    source.select(0, false);
    EXPECT_EQ(source.selectedCount(), 1);

    int resets = 0;
    QObject::connect(&source, &QAbstractItemModel::modelReset, [&] { ++resets; });
    source.setData({});
    EXPECT_EQ(source.rowCount(), 0);
    EXPECT_EQ(source.selectedCount(), 0);
    EXPECT_EQ(resets, 1);
    // The first setData reports 0, the selections of rows 0 and 2 report 1 and 2, the repeated one
    // reports nothing, the deselection reports 1 and the second setData 0.
    EXPECT_EQ(reported, (QList<int>{0, 1, 2, 1, 0}));
}

TEST(DataTableSource, SortsByAColumn)
{
    RowSource source;
    source.setData({{"b", 20}, {"a", 5}, {"c", 20}, {"d", 100}});
    // A persistent index follows its row through a sort, so it moves from row 1 to row 3 with "a".
    const QPersistentModelIndex held(source.index(1, 0)); // row "a"
    int layouts = 0;
    QObject::connect(&source, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });

    source.sort([](const Row &r) { return r.total; }, false);
    // Descending by total; b and c tie at 20 and keep their earlier order, so repeating the sort
    // must not swap them.
    EXPECT_EQ(names(source), (QStringList{"d", "b", "c", "a"}));
    source.sort([](const Row &r) { return r.total; }, false);
    EXPECT_EQ(names(source), (QStringList{"d", "b", "c", "a"}));
    EXPECT_EQ(held.row(), 3);
    EXPECT_EQ(held.data().toString(), QStringLiteral("a"));

    source.sort([](const Row &r) { return r.name; }, true);
    EXPECT_EQ(names(source), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(layouts, 3);
}

TEST(Password, OnlyTheEmptyTextIsInvalid)
{
    const Password untouched;
    EXPECT_TRUE(untouched.isPure());
    EXPECT_EQ(untouched.error(), PasswordValidationError::empty);
    EXPECT_EQ(enumText(*untouched.error()), QStringLiteral("PasswordValidationError.empty"));
    // A single space counts as text, since the value is not trimmed before the check.
    const Password blank = Password::dirty(QStringLiteral(" "));
    EXPECT_FALSE(blank.isPure());
    EXPECT_TRUE(blank.isValid());
    EXPECT_FALSE(Password::dirty(QString()).isValid());
}

} // namespace
