/*
 * Holds the grid's rows of drawing files, four text cells each, and reorders them when a header is
 * clicked. A click turns the column into integer keys, the size parsed back from its text and the
 * other columns ranked by UTF-16 code unit. SelectionSortOrder then gives the order a swapping
 * selection sort would leave, finding each minimum in a segment tree of (key, position) pairs
 * rather than by a scan.
 */
#include "app/FileList.h"

#include "util/TextUtils.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace qelt {
namespace {

// Minimum of (key, position) over ranges of positions; ties go to the smaller position, the
// row the sort's scan meets first.
class MinTree {
public:
    // Leaves sit at n + p and node i holds the smaller of nodes 2i and 2i + 1; node 0 is never
    // used. Pairs compare key first, then position.
    explicit MinTree(const QList<qint64>& keys) : n_(int(keys.size())), t_(2 * size_t(n_)) {
        for (int p = 0; p < n_; ++p)
            t_[size_t(n_ + p)] = {keys[p], p};
        for (int i = n_ - 1; i > 0; --i)
            t_[size_t(i)] = std::min(t_[size_t(2 * i)], t_[size_t(2 * i + 1)]);
    }
    // Replaces one leaf and recomputes every node on its path to the root.
    void Set(int p, qint64 key) {
        size_t i = size_t(n_ + p);
        t_[i] = {key, p};
        for (i /= 2; i > 0; i /= 2)
            t_[i] = std::min(t_[2 * i], t_[2 * i + 1]);
    }
    // The minimum over positions [from, n).
    std::pair<qint64, int> From(int from) const {
        // Starting from the leaf at `from` needs from < n; the loop then folds in the nodes
        // covering [from, n).
        std::pair<qint64, int> best = t_[size_t(n_ + from)];
        for (size_t l = size_t(n_ + from), r = size_t(2 * n_); l < r; l /= 2, r /= 2) {
            if (l & 1) best = std::min(best, t_[l++]);
            if (r & 1) best = std::min(best, t_[--r]);
        }
        return best;
    }

private:
    int n_;
    std::vector<std::pair<qint64, int>> t_;
};

bool CodeUnitLess(const QString& a, const QString& b) {
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

} // namespace

QList<int> SelectionSortOrder(const QList<qint64>& keys, bool descending) {
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (keys.size() < 2) return order;
    QList<qint64> key = keys;
    if (descending)
        for (qint64& k : key)
            k = -k - 1; // no overflow at the smallest value
    MinTree tree(key);
    for (int i = 0; i + 1 < int(key.size()); ++i) {
        const auto [best, row] = tree.From(i);
        // Only a strictly smaller key moves a row, so equal keys need not keep their order. Keys
        // 5, 3, 5 ascending give the order 1, 0, 2; descending, as −6, −4, −6, they give 0, 2, 1.
        if (best >= key[i]) continue; // nothing strictly better below
        std::swap(key[i], key[row]);
        std::swap(order[i], order[row]);
        // Both swapped positions are written back so later minima see the new keys.
        tree.Set(i, key[i]);
        tree.Set(row, key[row]);
    }
    return order;
}

QList<qint64> TextRanks(const QList<QString>& texts) {
    QList<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&](int a, int b) { return CodeUnitLess(texts[a], texts[b]); });
    QList<qint64> ranks(texts.size());
    qint64 rank = 0;
    for (qsizetype i = 0; i < byText.size(); ++i) {
        // Equal texts share a rank and each strictly greater text takes the next one: "b", "a",
        // "b" rank as 1, 0, 1.
        if (i > 0 && CodeUnitLess(texts[byText[i - 1]], texts[byText[i]])) ++rank;
        ranks[byText[i]] = rank;
    }
    return ranks;
}

bool IsDrawingFileName(const QString& name) {
    try {
        const QString ext = LowerExtension(name);
        return ext == u".jww" || ext == u".jws" || ext == u".jwc" || ext == u".jwk";
    } catch (const std::invalid_argument&) {
        return false;
    }
}

TFileListModel::TFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    if (role == Qt::DisplayRole) return rows_[index.row()][size_t(index.column())];
    if (role == Qt::TextAlignmentRole && index.column() == Size)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char16_t* const kTitles[] = {u"ファイル名", u"サイズ", u"日付", u"時間"};
    if (orientation != Qt::Horizontal || section < 0 || section > 3) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf16(kTitles[section]);
    return {};
}

void TFileListModel::SetFiles(const QList<TFileField>& files) {
    beginResetModel();
    rows_.clear();
    for (const TFileField& f : files)
        if (IsDrawingFileName(f.name)) rows_.append({f.name, IntToText(f.size), f.date, f.time});
    endResetModel();
    // The sort state is reset, so the next click on any header sorts ascending.
    FListSort1 = 0;
    FListSort2 = 0;
}

void TFileListModel::StringGrid1HeaderClick(int column) {
    // With one row or none nothing is sorted and the sort state stays.
    if (rows_.size() <= 1) return;
    // Any column other than name, size and date counts as the time column, 4.
    const int c = column == Name ? 1 : column == Size ? 2 : column == Date ? 3 : 4;
    // A second click on the same column flips between ascending (0) and descending (1); another
    // column starts ascending.
    FListSort2 = FListSort1 == c ? (FListSort2 + 1) % 2 : 0;
    FListSort1 = c;

    QList<qint64> keys;
    if (c == 2) {
        keys.reserve(rows_.size());
        for (const Row& r : rows_)
            keys.append(StrToIntZero(r[Size]));
    } else {
        QList<QString> texts;
        texts.reserve(rows_.size());
        for (const Row& r : rows_)
            texts.append(r[size_t(c - 1)]);
        keys = TextRanks(texts);
    }
    const QList<int> order = SelectionSortOrder(keys, FListSort2 == 1);
    QList<Row> sorted;
    sorted.reserve(rows_.size());
    for (int row : order)
        sorted.append(std::move(rows_[row]));
    rows_ = std::move(sorted);
    // The row count is unchanged, so every cell is reported changed instead of a reset.
    emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 3));
}

} // namespace qelt
