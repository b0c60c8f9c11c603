// The unified model's life cycle and the conversion of JWW drawings and JWS figures: tables,
// the draw-order list with its sources, dimensions broken up, blocks expanded node by node, and
// the bound on the model's size.

#include "ModelTestSupport.h"

#include "formats/JwsData.h"
#include "support/JwwWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::AddMember;
using testing::Attr;
using testing::Insert;
using testing::Line;
using testing::Point;
using testing::Text;

struct Entry {
    int32_t type, no, srcB, srcE;
};

void ExpectEntries(const TJwData& m, const std::vector<Entry>& expected) {
    ASSERT_EQ(m.EntNo.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const TEntJwNo& n = m.EntNo[qsizetype(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(n.EntType, expected[i].type);
        EXPECT_EQ(n.EntNo, expected[i].no);
        EXPECT_EQ(n.SrcBNo, expected[i].srcB);
        EXPECT_EQ(n.SrcENo, expected[i].srcE);
    }
}

// Definition 1: a line, an insertion of definition 2 at (10, 0), a point. Definition 2: a line.
// The drawing: line, insertion of 1 at (100, 0), text, insertion of 1 at (0, 50), line.
TJwwData NestedBlockDrawing() {
    TJwwData r;
    AddEntity(r, Line(0, 0, 5, 5));
    AddEntity(r, Insert(1, 100, 0));
    AddEntity(r, Text(0, 0, 9, 0, QStringLiteral("文字")));
    AddEntity(r, Insert(1, 0, 50));
    AddEntity(r, Line(1, 1, 2, 2));
    TEntJwwBlockDef d1;
    d1.nNumber = 1;
    AddMember(d1, Line(0, 0, 1, 0));
    AddMember(d1, Insert(2, 10, 0));
    AddMember(d1, Point(2, 2));
    TEntJwwBlockDef d2;
    d2.nNumber = 2;
    AddMember(d2, Line(0, 0, 0, 1));
    r.EntBlockDef = {d1, d2};
    r.EntBlockDefN = 2;
    r.MakeBlockTree();
    return r;
}

class JwDataConvert : public ::testing::Test {
protected:
    JwState state = testing::MakeState();
    TJwData model{state};
};

TEST_F(JwDataConvert, DrawingFirstThenBlockMembersNodeByNode) {
    const TJwwData r = NestedBlockDrawing();
    ASSERT_EQ(r.EntBlockTreeN, 4); // two insertions, each with its nested one
    model.JwwToJw(r);
    namespace K = JwEntKind;
    ExpectEntries(model, {
                             {K::Line, 0, -1, 0}, // the drawing's own entities, file order
                             {K::Moji, 0, -1, 2}, // (insertions add nothing themselves)
                             {K::Line, 1, -1, 4},
                             {K::Line, 2, 0, 0}, // node 0: definition 1 at (100, 0)
                             {K::Ten, 0, 0, 2},
                             {K::Line, 3, 1, 0}, // node 1: definition 1 at (0, 50)
                             {K::Ten, 1, 1, 2},
                             {K::Line, 4, 2, 0}, // node 2: definition 2 inside node 0
                             {K::Line, 5, 3, 0}, // node 3: definition 2 inside node 1
                         });
    testing::ExpectConsistent(model);
    struct {
        int line;
        double x1, y1, x2, y2;
    } const lines[] = {
        {2, 100, 0, 101, 0}, // first copy of definition 1's line
        {3, 0, 50, 1, 50},   // second copy
        {4, 110, 0, 110, 1}, // definition 2 through both insertion points
        {5, 10, 50, 10, 51},
    };
    for (const auto& l : lines) {
        const TEntJwwLine& e = model.EntLine[l.line];
        EXPECT_DOUBLE_EQ(e.start_x, l.x1) << l.line;
        EXPECT_DOUBLE_EQ(e.start_y, l.y1) << l.line;
        EXPECT_DOUBLE_EQ(e.end_x, l.x2) << l.line;
        EXPECT_DOUBLE_EQ(e.end_y, l.y2) << l.line;
    }
    EXPECT_DOUBLE_EQ(model.EntTen[1].start_x, 2);
    EXPECT_DOUBLE_EQ(model.EntTen[1].start_y, 52);
    EXPECT_EQ(model.EntMoji[0].str, QStringLiteral("文字"));
}

TEST_F(JwDataConvert, DimensionIsBrokenUpOnItsOwnLayer) {
    TEntJwwSunpo d;
    d.att = Attr(3, 5, 4);
    d.att.lGroup = 77;
    d.Sen = Line(0, 0, 10, 0, Attr(1, 1, 6, 2));
    d.Moji = Text(4, 1, 6, 1, QStringLiteral("10"), Attr(1, 2, 7));
    d.Ho1 = Line(0, 0, 0, -3, Attr(1, 1, 8));
    d.Ho2 = Line(10, 0, 10, -3, Attr(1, 1, 8));
    d.Te1 = Point(0, -3, Attr(1, 1, 5));
    d.Te2 = Point(10, -3, Attr(1, 1, 5));
    d.Kt1 = Point(50, 50);
    d.Kt2 = Point(60, 60);

    TEntJwwSunpo noSxf = d;
    noSxf.bSxfMode = 0;
    TEntJwwSunpo sxf = d;
    sxf.bSxfMode = 1;
    TEntJwwSunpo sxfEmpty = sxf; // an extension line of no length and a point of no scale
    sxfEmpty.Ho2.end_y = 0;
    sxfEmpty.Te1.dBairitsu = 0;

    struct {
        const char* what;
        TEntJwwSunpo dim;
        int lines, points;
    } const rows[] = {
        {"without SXF mode: line and text only", noSxf, 1, 0},
        {"SXF mode: extension lines and points too", sxf, 3, 2},
        {"SXF mode, empty pieces left out", sxfEmpty, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        JwState s = testing::MakeState();
        TJwData m(s);
        TJwwData r;
        AddEntity(r, Line(0, 0, 1, 1));
        AddEntity(r, row.dim);
        m.JwwToJw(r);
        testing::ExpectConsistent(m);
        ASSERT_EQ(m.EntLineN, 1 + row.lines);
        ASSERT_EQ(m.EntMojiN, 1);
        ASSERT_EQ(m.EntTenN, row.points);
        ASSERT_EQ(m.EntNoN, 2 + row.lines + row.points);
        // Order: dimension line, text, extension lines, points; all from entry 1.
        EXPECT_EQ(m.EntNo[1].EntType, JwEntKind::Line);
        EXPECT_EQ(m.EntNo[2].EntType, JwEntKind::Moji);
        for (int32_t id = 1; id < m.EntNoN; ++id) {
            EXPECT_EQ(m.EntNo[id].SrcBNo, -1);
            EXPECT_EQ(m.EntNo[id].SrcENo, 1);
            const TEntJwwAttr* a = m.EntAttr(id);
            EXPECT_EQ(a->lGroup, 77u) << id;
            EXPECT_EQ(a->nGLayer, 3) << id;
            EXPECT_EQ(a->nLayer, 5) << id;
        }
        // Pen, colour and style stay those of each piece.
        EXPECT_EQ(m.EntLine[1].att.nPenColor, 6);
        EXPECT_EQ(m.EntLine[1].att.nPenStyle, 2);
        EXPECT_EQ(m.EntMoji[0].att.nPenColor, 7);
        EXPECT_EQ(m.EntMoji[0].str, QStringLiteral("10"));
        if (row.points > 0) {
            EXPECT_DOUBLE_EQ(m.EntTen[row.points - 1].start_x, 10);
        }
    }
}

TEST_F(JwDataConvert, TablesAreCopied) {
    TJwwData r;
    r.EntLgrp.resize(16);
    r.EntLay.resize(256);
    r.EntCol.resize(10);
    r.EntLtp1.resize(8);
    r.EntLtp2.resize(5);
    r.EntLtp3.resize(4);
    r.EntColS.resize(257);
    r.EntLtpS.resize(33);
    r.EntMoj.resize(10);
    r.EntLgrp[15] = {1, 4, 50, 1, QStringLiteral("平面")};
    r.EntLay[255].aStrLayName = QStringLiteral("寸法");
    r.EntCol[9].aPenColor = 0x123456;
    r.EntLtp2[4].anRandSenWide = 9;
    r.EntColS[256].astrUDColorName = QStringLiteral("mine");
    r.EntLtpS[32].aadUDLTypePitch[10] = 2.5;
    r.EntMoj[9].adMojiY = 12;
    model.JwwToJw(r);
    ASSERT_EQ(model.EntLgrp.size(), 16);
    EXPECT_EQ(model.EntLgrp[15].aStrGLayName, QStringLiteral("平面"));
    EXPECT_EQ(model.EntLgrp[15].adScale, 50);
    EXPECT_EQ(model.EntLgrp[15].anWriteLay, 4);
    EXPECT_EQ(model.EntLay[255].aStrLayName, QStringLiteral("寸法"));
    EXPECT_EQ(model.EntCol[9].aPenColor, 0x123456);
    EXPECT_EQ(model.EntLtp2[4].anRandSenWide, 9);
    EXPECT_EQ(model.EntColS[256].astrUDColorName, QStringLiteral("mine"));
    EXPECT_EQ(model.EntLtpS[32].aadUDLTypePitch[10], 2.5);
    EXPECT_EQ(model.EntMoj[9].adMojiY, 12);
}

TEST_F(JwDataConvert, ReaderWithoutTablesLeavesDefaults) {
    TJwwData r; // a header that was never read: no tables at all
    AddEntity(r, Line(0, 0, 1, 1));
    model.JwwToJw(r);
    ASSERT_EQ(model.EntLgrp.size(), 16);
    ASSERT_EQ(model.EntLay.size(), 256);
    EXPECT_EQ(model.EntLgrp[0].anGLay, 3);
    EXPECT_EQ(model.EntLgrp[1].adScale, 1);
    EXPECT_EQ(model.EntLineN, 1);
}

TEST_F(JwDataConvert, DamagedReferencesAddNothing) {
    TJwwData r = NestedBlockDrawing();
    r.EntNo.append({JwwKind::Line, 99});             // beyond the lines
    r.EntNo.append({JwwKind::Solid, -1});            // negative index
    r.EntNo.append({12, 0});                         // no such kind
    r.EntBlockTree[1].defno = 7;                     // no such definition
    r.EntBlockTree[3].defno = -1;                    // insertion of a missing definition
    r.EntBlockDef[0].mNo.append({JwwKind::Moji, 3}); // member beyond the definition's texts
    model.JwwToJw(r);
    testing::ExpectConsistent(model);
    EXPECT_EQ(model.EntNoN, 3 + 2 + 1); // drawing, node 0, node 2
}

// The model stops at its entity limit wherever that falls — inside the drawing, inside a
// dimension, inside a block — keeping exactly the entries an unlimited conversion starts with.
TEST_F(JwDataConvert, EntityLimitStopsCleanly) {
    TJwwData r = NestedBlockDrawing();
    TEntJwwSunpo dim;
    dim.bSxfMode = 1;
    dim.Sen = Line(0, 0, 1, 0);
    dim.Ho1 = dim.Ho2 = Line(0, 0, 0, 1);
    dim.Te1 = dim.Te2 = Point(0, 0);
    AddEntity(r, dim);
    AddMember(r.EntBlockDef[1], dim);
    r.MakeBlockTree();

    JwState fullState = testing::MakeState();
    TJwData full(fullState);
    full.JwwToJw(r);
    const int32_t total = full.EntNoN;
    ASSERT_EQ(total, 3 + 6 + 4 + 2 * 7); // drawing, dimension, nodes 0 and 1, nodes 2 and 3

    for (const int32_t limit : {0, 1, 4, 5, 6, 12, total - 1, total, total + 3}) {
        SCOPED_TRACE(limit);
        JwState s = testing::MakeState();
        TJwData m(s);
        m.SetEntityLimit(limit);
        m.JwwToJw(r);
        testing::ExpectConsistent(m);
        ASSERT_EQ(m.EntNoN, std::min(limit, total));
        for (int32_t id = 0; id < m.EntNoN; ++id) {
            EXPECT_EQ(m.EntNo[id].EntType, full.EntNo[id].EntType);
            EXPECT_EQ(m.EntNo[id].SrcBNo, full.EntNo[id].SrcBNo);
            EXPECT_EQ(m.EntNo[id].SrcENo, full.EntNo[id].SrcENo);
        }
    }
}

TEST_F(JwDataConvert, FigureKeepsItsGroupsAndDefaultLayers) {
    TJwsData r;
    r.EntLgrp.resize(16);
    for (int g = 0; g < 16; ++g)
        r.EntLgrp[g] = {2, 0, double(10 * (g + 1)), 0, QString()};
    r.EntLgrp[4].aStrGLayName = QStringLiteral("設備");
    AddEntity(r, Line(0, 0, 1, 1));
    AddEntity(r, Insert(1, 5, 5));
    TEntJwwBlockDef d;
    d.nNumber = 1;
    AddMember(d, Point(1, 1));
    r.EntBlockDef = {d};
    r.EntBlockDefN = 1;
    r.MakeBlockTree();

    model.JwsToJw(r);
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(model.EntLgrp[g].anGLay, 2) << g;
        EXPECT_EQ(model.EntLgrp[g].adScale, 10 * (g + 1)) << g;
    }
    EXPECT_EQ(model.EntLgrp[4].aStrGLayName, QStringLiteral("設備"));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(model.EntLay[i].aanLay, i % 16 == 0 ? 3 : 2) << i;
        EXPECT_TRUE(model.EntLay[i].aStrLayName.isEmpty()) << i;
    }
    EXPECT_EQ(model.EntMoj[0].adMojiX, 2.0); // text types stay the defaults
    ExpectEntries(model, {{JwEntKind::Line, 0, -1, 0}, {JwEntKind::Ten, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(model.EntTen[0].start_x, 6);
}

TEST_F(JwDataConvert, DataInitStartsAFreshDrawing) {
    TJwwData r = NestedBlockDrawing();
    model.JwwToJw(r);
    state.JwFileName = QStringLiteral("/a/b.jww");
    state.JwDrawTime = QStringLiteral("1 : 02");
    state.JwMemo = state.JwMemo1 = state.JwMemo2 = QStringLiteral("memo");
    state.JwPrtScale = 2;
    state.JwBackColorNo = 1;
    state.JwDotUnit = 0.1;
    state.JwAtt.SetBackColor(1);
    state.JwAtt.SetDispHojo(0);
    state.JwAtt.SetAttrCol(1, 0xFF123456u);
    state.Substitutions = {{QStringLiteral("%%a"), QStringLiteral("b")}};
    state.JwMinX = -3;
    state.JwPaperW = 420;

    model.DataInit();
    EXPECT_EQ(model.EntNoN, 0);
    EXPECT_TRUE(model.EntNo.isEmpty());
    EXPECT_TRUE(model.EntLine.isEmpty());
    EXPECT_TRUE(model.EntLgrp.isEmpty());
    EXPECT_EQ(model.RefListN, 0);
    EXPECT_TRUE(state.Substitutions.isEmpty());
    EXPECT_TRUE(state.JwFileName.isEmpty());
    EXPECT_TRUE(state.JwDrawTime.isEmpty());
    EXPECT_TRUE(state.JwMemo.isEmpty() && state.JwMemo1.isEmpty() && state.JwMemo2.isEmpty());
    EXPECT_EQ(state.JwPrtScale, 1.0);
    EXPECT_EQ(state.JwFileDate, testing::FixedNow());
    EXPECT_EQ(state.JwBackColorNo, 0);
    EXPECT_EQ(state.JwDotUnit, 0.035);
    const TgraAttribute& a = state.JwAtt;
    EXPECT_TRUE(a.GetDisplayMode());
    EXPECT_EQ(a.GetBackColorNo(), 0);
    EXPECT_EQ(a.GetDispHojo(), 1);
    EXPECT_EQ(a.GetGrayColor(), 0xFF808080u);
    EXPECT_EQ(a.GetAttrColcol(1), 0xFF00C0C0u); // the light background's pen 1
    EXPECT_DOUBLE_EQ(a.GetAttrTyppit(2), 1.44);
    // The extents and the paper belong to the view and stay.
    EXPECT_EQ(state.JwMinX, -3);
    EXPECT_EQ(state.JwPaperW, 420);
}

TEST_F(JwDataConvert, ReferenceFileFillsTheSubstitutions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ref.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%%name\tqelt\n%%site\t\x93\x8c\x8b\x9e\n"); // the second value in code page 932
    f.close();
    model.RefFileOpen(path);
    ASSERT_EQ(model.RefListN, 2);
    ASSERT_EQ(model.RefList.size(), 2);
    EXPECT_EQ(model.RefList[1].s2, QStringLiteral("東京"));
    ASSERT_EQ(state.Substitutions.size(), 2);
    EXPECT_EQ(state.Substitutions[0].s1, QStringLiteral("%%name"));
    EXPECT_EQ(state.Substitutions[0].s2, QStringLiteral("qelt"));

    model.RefFileOpen(QString()); // a drawing without a reference file
    EXPECT_EQ(model.RefListN, 0);
    EXPECT_TRUE(state.Substitutions.isEmpty());
}

} // namespace
} // namespace qelt
