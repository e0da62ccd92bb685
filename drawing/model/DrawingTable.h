// The table shape shared by every table of an item drawing: the source tables
// loaded from the stored columns, the model tables built from them and the
// layers of a loaded profile section.
//
// Rows are indexed from 0 to a highest index; rows 1 to `count` are used,
// row 0 is never filled and rows past the count hold zeros (default-built
// rows), so a reader that steps one row past the last one reads a zero row.
// Growing keeps the rows. Readers outside this folder use `contains` before
// indexing with a number that came from the data.
#pragma once

#include <QtGlobal>
#include <vector>

namespace drawing {

template <typename Row> struct DrawingTable {
    std::vector<Row> rows{Row{}};
    qint32 count = 0;

    qint32 highestIndex() const { return qint32(rows.size()) - 1; }
    // Empty, with rows 0 to `highest` holding zeros.
    void recreate(qint32 highest)
    {
        rows.clear();
        rows.resize(size_t(highest) + 1);
        count = 0;
    }
    // Makes `highest` the highest index when it is larger; rows are kept.
    void growTo(qint32 highest)
    {
        if (highest > highestIndex())
            rows.resize(size_t(highest) + 1);
    }
    // True for a used row (1 to count).
    bool contains(qint64 index) const { return index >= 1 && index <= count; }
    Row &operator[](qint32 index)
    {
        Q_ASSERT(index >= 0 && index <= highestIndex());
        return rows[size_t(index)];
    }
    const Row &operator[](qint32 index) const
    {
        Q_ASSERT(index >= 0 && index <= highestIndex());
        return rows[size_t(index)];
    }
};

} // namespace drawing
