#pragma once
// The file grid's rows: the drawing files of the current folder with name, size, date and time
// texts, in listing order until a header click sorts them. Sorting is the grid's own selection
// sort, ascending on the first click of a column and alternating on each further click.

#include "util/FileUtils.h"

#include <QAbstractTableModel>
#include <QList>
#include <array>

namespace qelt {

// The order a selection sort leaves the rows in, for rows with the sort keys `keys`: for each
// position from the first, the first row with a strictly smaller key (larger when descending)
// further down is swapped into it. Rows with equal keys therefore end in no stable order,
// exactly as that sort leaves them. Returns, for each new position, the row that goes there.
// Computed in n log n steps with a tree of minima, not the sort's n² comparisons.
QList<int> SelectionSortOrder(const QList<qint64>& keys, bool descending);

// Keys that order texts by their UTF-16 code units (letter case significant, a prefix first).
QList<qint64> TextRanks(const QList<QString>& texts);

class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name = 0, Size = 1, Date = 2, Time = 3 };
    using Row = std::array<QString, 4>;

    explicit TFileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The drawing files of a listing (".jww", ".jws", ".jwc", ".jwk" in any letter case), in
    // listing order; the sort state is forgotten.
    void SetFiles(const QList<TFileField>& files);
    const Row& RowAt(int row) const { return rows_[row]; }

    // A click on the header of `column`; nothing when there is at most one row.
    void StringGrid1HeaderClick(int column);
    int FListSort1 = 0; // column of the last sort, 1 name … 4 time; 0 none
    int FListSort2 = 0; // 0 ascending, 1 descending

private:
    QList<Row> rows_;
};

// Whether a listed file is one of the four drawing kinds.
bool IsDrawingFileName(const QString& name);

} // namespace qelt
