#include "app/FileList.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace qelt::testing {
namespace {

// The grid's sort as written: for each position, the first strictly better row further down is
// swapped in. The fast order must match it exactly, ties included.
QList<int> NaiveSelectionSort(QList<qint64> keys, bool descending) {
    QList<int> order(keys.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    for (int i = 0; i + 1 < int(keys.size()); ++i) {
        qint64 best = keys[i];
        int bestRow = -1;
        for (int j = i; j < int(keys.size()); ++j)
            if (descending ? best < keys[j] : best > keys[j]) {
                best = keys[j];
                bestRow = j;
            }
        if (bestRow >= 0) {
            std::swap(keys[i], keys[bestRow]);
            std::swap(order[i], order[bestRow]);
        }
    }
    return order;
}

struct OrderCase {
    const char* why;
    QList<qint64> keys;
    bool descending;
    QList<int> expected;
};

TEST(SelectionSortOrder, FollowsTheSelectionSortTiesIncluded) {
    const OrderCase cases[] = {
        {"empty", {}, false, {}},
        {"one row", {5}, false, {0}},
        {"ascending", {3, 1, 2}, false, {1, 2, 0}},
        {"descending", {3, 1, 2}, true, {0, 2, 1}},
        // Equal keys: row 0 (2) swaps with row 2 (1); the second 2 then stays in front of the
        // first, so the sort is not stable.
        {"unstable tie", {2, 2, 1}, false, {2, 1, 0}},
        // Only a strictly better key moves: the first of two minima is taken.
        {"first minimum", {4, 1, 1}, false, {1, 2, 0}},
        {"already sorted", {1, 2, 3}, false, {0, 1, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SelectionSortOrder(c.keys, c.descending), c.expected);
    }
}

TEST(SelectionSortOrder, MatchesTheSortStepByStepOnManyTies) {
    QRandomGenerator rng(19);
    for (int round = 0; round < 200; ++round) {
        QList<qint64> keys(rng.bounded(1, 40));
        for (qint64& k : keys)
            k = rng.bounded(5); // few distinct keys: many ties
        for (const bool descending : {false, true})
            ASSERT_EQ(SelectionSortOrder(keys, descending), NaiveSelectionSort(keys, descending));
    }
}

TEST(TextRanks, OrderByCodeUnits) {
    // "B" (0x42) before "a" (0x61); a prefix first; "ｱ" (U+FF71) after "𠀋" (a surrogate pair,
    // 0xD840 …) by code units, though its code point is smaller.
    const QList<QString> texts = {QStringLiteral("a"), QStringLiteral("B"),  QStringLiteral("ab"),
                                  QStringLiteral("ｱ"), QStringLiteral("𠀋"), QStringLiteral("a")};
    EXPECT_EQ(TextRanks(texts), (QList<qint64>{1, 0, 2, 4, 3, 1}));
}

TFileField File(const char* name, int size, const char* date = "2024/01/01",
                const char* time = "00:00:00") {
    return {QString::fromUtf8(name), size, QString::fromLatin1(date), QString::fromLatin1(time),
            false};
}

QStringList Column(const TFileListModel& m, int column) {
    QStringList texts;
    for (int r = 0; r < m.rowCount(); ++r)
        texts.append(m.RowAt(r)[size_t(column)]);
    return texts;
}

TEST(FileListModel, ListsTheFourKindsInAnyCaseAndSkipsOtherFiles) {
    TFileListModel m;
    m.SetFiles({File("a.jww", 1), File("B.JWW", 2), File("c.Jws", 3), File("d.jwc", 4),
                File("e.JWK", 5), File("f.txt", 6), File("jww", 7), File("g.jww.bak", 8),
                File("h.jw", 9)});
    EXPECT_EQ(Column(m, TFileListModel::Name),
              (QStringList{"a.jww", "B.JWW", "c.Jws", "d.jwc", "e.JWK"}));
    EXPECT_EQ(Column(m, TFileListModel::Size), (QStringList{"1", "2", "3", "4", "5"}));
}

struct ClickCase {
    const char* why;
    QList<int> clicks;
    int column;
    QStringList expected;
    int sort1, sort2;
};

TEST(FileListModel, HeaderClicksSortAscendingThenAlternate) {
    const QList<TFileField> files = {
        File("b.jww", 10, "2024/03/01", "09:00:00"), File("B.jww", 9, "2023/12/31", "23:59:59"),
        File("a.jww", 100, "2024/01/15", "00:00:01"), File("c.jww", 2, "2024/01/15", "12:00:00")};
    const ClickCase cases[] = {
        // Sizes are numbers: 9 before 10 before 100.
        {"size once", {1}, 1, {"2", "9", "10", "100"}, 2, 0},
        {"size twice", {1, 1}, 1, {"100", "10", "9", "2"}, 2, 1},
        {"size three times", {1, 1, 1}, 1, {"2", "9", "10", "100"}, 2, 0},
        // Names by code units: upper-case B before lower-case a.
        {"name", {0}, 0, {"B.jww", "a.jww", "b.jww", "c.jww"}, 1, 0},
        // Another column starts ascending again.
        {"size then name", {1, 0}, 0, {"B.jww", "a.jww", "b.jww", "c.jww"}, 1, 0},
        {"date", {2}, 2, {"2023/12/31", "2024/01/15", "2024/01/15", "2024/03/01"}, 3, 0},
        // The time text alone, whatever the date.
        {"time", {3}, 3, {"00:00:01", "09:00:00", "12:00:00", "23:59:59"}, 4, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.why);
        TFileListModel m;
        m.SetFiles(files);
        for (int click : c.clicks)
            m.StringGrid1HeaderClick(click);
        EXPECT_EQ(Column(m, c.column), c.expected);
        EXPECT_EQ(m.FListSort1, c.sort1);
        EXPECT_EQ(m.FListSort2, c.sort2);
    }
}

TEST(FileListModel, OneRowIsNotSortedAndRefillForgetsTheSort) {
    TFileListModel m;
    m.SetFiles({File("a.jww", 5)});
    m.StringGrid1HeaderClick(1);
    EXPECT_EQ(m.FListSort1, 0);
    EXPECT_EQ(m.FListSort2, 0);
    m.SetFiles({File("a.jww", 5), File("b.jww", 4)});
    m.StringGrid1HeaderClick(1);
    m.StringGrid1HeaderClick(1);
    EXPECT_EQ(m.FListSort2, 1);
    m.SetFiles({File("a.jww", 5), File("b.jww", 4)});
    EXPECT_EQ(m.FListSort1, 0);
    EXPECT_EQ(m.FListSort2, 0);
    EXPECT_EQ(Column(m, 0), (QStringList{"a.jww", "b.jww"}));
}

} // namespace
} // namespace qelt::testing
