#pragma once
// Shared pieces of the model tests: a state with a fixed clock, small records with chosen
// geometry, and a check that the draw-order list and the entity arrays agree.

#include "model/JwData.h"
#include "support/JwwWriter.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace qelt::testing {

// The moment every test state's clock reports.
inline QDateTime FixedNow() {
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10), Qt::UTC);
}

inline JwState MakeState() {
    JwState s;
    s.Now = [] { return FixedNow(); };
    return s;
}

inline TEntJwwAttr Attr(uint16_t group, uint16_t layer, uint16_t color = 2, uint8_t style = 1) {
    TEntJwwAttr a;
    a.nGLayer = group;
    a.nLayer = layer;
    a.nPenColor = color;
    a.nPenStyle = style;
    return a;
}

inline TEntJwwLine Line(double x1, double y1, double x2, double y2, TEntJwwAttr a = Attr(0, 0)) {
    return TEntJwwLine{a, x1, y1, x2, y2};
}

inline TEntJwwTen Point(double x, double y, TEntJwwAttr a = Attr(0, 0)) {
    return TEntJwwTen{a, x, y, 0, 0, 0, 1};
}

inline TEntJwwMoji Text(double x1, double y1, double x2, double y2, const QString& s,
                        TEntJwwAttr a = Attr(0, 0)) {
    TEntJwwMoji m;
    m.att = a;
    m.start_x = x1;
    m.start_y = y1;
    m.end_x = x2;
    m.end_y = y2;
    m.nMojiShu = 3;
    m.dSizeX = 3;
    m.dSizeY = 4;
    m.dKankaku = 0.5;
    m.strFontName = QStringLiteral("ＭＳ 明朝");
    m.str = s;
    return m;
}

// Every entry points at a record of its kind, every record has exactly one entry, and every
// count equals its list's size.
inline void ExpectConsistent(const TJwData& m) {
    EXPECT_EQ(m.EntNoN, m.EntNo.size());
    EXPECT_EQ(m.EntLineN, m.EntLine.size());
    EXPECT_EQ(m.EntEnkoN, m.EntEnko.size());
    EXPECT_EQ(m.EntTenN, m.EntTen.size());
    EXPECT_EQ(m.EntMojiN, m.EntMoji.size());
    EXPECT_EQ(m.EntSolidN, m.EntSolid.size());
    EXPECT_EQ(m.EntNoN, m.EntLineN + m.EntEnkoN + m.EntTenN + m.EntMojiN + m.EntSolidN);
    int32_t next[6] = {};
    for (int32_t id = 0; id < m.EntNo.size(); ++id) {
        const TEntJwNo& n = m.EntNo[id];
        ASSERT_GE(n.EntType, 1) << id;
        ASSERT_LE(n.EntType, 5) << id;
        // Records are appended with their entries, so each kind's entries count up from 0.
        EXPECT_EQ(n.EntNo, next[n.EntType]++) << id;
        EXPECT_NE(m.EntAttr(id), nullptr) << id;
    }
}

} // namespace qelt::testing
