// The real drawings and figures of Jw_cad users become models: one draw-order entry per
// primitive, each pointing at a record, block members traced to their node and member, every
// entity counted on its layer, and extents inside the paper or near it.

#include "ModelTestSupport.h"

#include "formats/JwsData.h"
#include "model/RefFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qelt {
namespace {

// Files of one kind in the samples folder, the extension matched without regard to case.
QStringList SampleFiles(const QString& kind, QDir& folder) {
    folder = QDir(QStringLiteral(QELT_SAMPLES_DIR "/") + kind);
    if (!folder.exists()) return {};
    QStringList names;
    const QStringList all = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& n : all)
        if (n.endsWith(QLatin1Char('.') + kind, Qt::CaseInsensitive)) names.append(n);
    return names;
}

// What every model must satisfy, whatever its kind.
void ExpectSoundModel(const TJwData& m, const JwState& s) {
    testing::ExpectConsistent(m);
    int total = 0;
    for (int i = 0; i < 256; ++i)
        total += s.JwAtt.GetAttrLayerCount(i);
    EXPECT_EQ(total, m.EntNoN); // real files keep their layers within the 256
    EXPECT_TRUE(std::isfinite(s.JwMinX) && std::isfinite(s.JwMaxX));
    EXPECT_TRUE(std::isfinite(s.JwMinY) && std::isfinite(s.JwMaxY));
    // A figure of one horizontal line has a box of no height; only a single point is widened.
    EXPECT_LE(s.JwMinX, s.JwMaxX);
    EXPECT_LE(s.JwMinY, s.JwMaxY);
    EXPECT_TRUE(s.JwMinX < s.JwMaxX || s.JwMinY < s.JwMaxY);
}

// Entities of the drawing itself trace back to an entry of the reader's list of a kind that
// can give them; block members to a node and a member of its definition.
void ExpectTraceable(const TJwData& m, const JwEntityLists& r) {
    int arcs = 0, solids = 0;
    for (const TEntJwNo& n : std::as_const(m.EntNo)) {
        if (n.SrcBNo < 0) {
            ASSERT_LT(n.SrcENo, r.EntNo.size());
            const int32_t from = r.EntNo[n.SrcENo].EntType;
            arcs += n.EntType == JwEntKind::Enko;
            solids += n.EntType == JwEntKind::Solid;
            const bool dimensionPiece = from == JwwKind::Sunpo && n.EntType != JwEntKind::Enko &&
                                        n.EntType != JwEntKind::Solid;
            const int32_t expected = n.EntType == JwEntKind::Solid ? JwwKind::Solid : n.EntType;
            EXPECT_TRUE(from == expected || dimensionPiece) << n.SrcENo;
            continue;
        }
        ASSERT_LT(n.SrcBNo, r.EntBlockTree.size());
        const int32_t defno = r.EntBlockTree[n.SrcBNo].defno;
        ASSERT_GE(defno, 0);
        ASSERT_LT(n.SrcENo, r.EntBlockDef[defno].mNo.size());
        const int32_t member = r.EntBlockDef[defno].mNo[n.SrcENo].EntType;
        EXPECT_NE(member, JwwKind::Block);
    }
    EXPECT_EQ(arcs, r.EntEnkoN);
    EXPECT_EQ(solids, r.EntSolidN);
}

// How far the extents reach beyond a paper centred at (cx, cy), as a multiple of the paper's
// half size: at most 1 when the drawing lies on the paper.
double Reach(const JwState& s, double w, double h, double cx, double cy) {
    const double hw = w / 2, hh = h / 2;
    return std::max({std::fabs(s.JwMinX - cx) / hw, std::fabs(s.JwMaxX - cx) / hw,
                     std::fabs(s.JwMinY - cy) / hh, std::fabs(s.JwMaxY - cy) / hh});
}

TEST(JwSamples, DrawingsBecomeModelsOnTheirPaper) {
    QDir folder;
    const QStringList names = SampleFiles(QStringLiteral("jww"), folder);
    if (names.isEmpty()) GTEST_SKIP() << "no sample drawings in " QELT_SAMPLES_DIR "/jww";
    int offPaper = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        JwState s = testing::MakeState();
        TJwData m(s);
        TJwwData r;
        r.BindImageExr = true;
        ASSERT_TRUE(r.FileIn(path));
        m.RefFileOpen(GetRefFile(path));
        m.JwwToJw(r);
        m.JwwFileColorSet(r);
        m.JwwFileLtypeSet(r);
        m.SetGAttLayer();
        m.SetGAttLayerCount();
        m.GetMinMaxZahyo();

        ExpectSoundModel(m, s);
        ExpectTraceable(m, r);
        EXPECT_GE(m.EntNoN, r.EntLineN + r.EntEnkoN + r.EntTenN + r.EntMojiN + r.EntSolidN);
        double w, h;
        r.GetPaperSize(w, h);
        const double reach = Reach(s, w, h, 0, 0); // the paper's centre is the origin
        if (reach > 1) {
            ++offPaper;
            std::printf("  %s: extents reach %.4f × the paper's half size (%g × %g)\n",
                        qPrintable(name), reach, w, h);
        }
        // Real drawings keep things beside the paper (Test7 reaches 3.5 times its half size);
        // a conversion that misplaces coordinates lands far further out.
        EXPECT_LT(reach, 10) << "extents " << s.JwMinX << ", " << s.JwMinY << " – " << s.JwMaxX
                             << ", " << s.JwMaxY;
    }
    std::printf("%lld drawings, %d reaching beyond their paper\n",
                static_cast<long long>(names.size()), offPaper);
}

TEST(JwSamples, FiguresBecomeModels) {
    QDir folder;
    const QStringList names = SampleFiles(QStringLiteral("jws"), folder);
    if (names.isEmpty()) GTEST_SKIP() << "no sample figures in " QELT_SAMPLES_DIR "/jws";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        JwState s = testing::MakeState();
        TJwData m(s);
        TJwsData r;
        ASSERT_TRUE(r.FileIn(path));
        r.BindImageExplode();
        m.RefFileOpen(GetRefFile(path));
        m.JwsToJw(r);
        m.JwsFileColorSet();
        m.JwsFileLtypeSet();
        m.SetGAttLayer();
        m.SetGAttLayerCount();
        m.GetMinMaxZahyo();
        ExpectSoundModel(m, s); // a figure's paper is its extents
        ExpectTraceable(m, r);
        ASSERT_GT(m.EntNoN, 0);
    }
}

TEST(JwSamples, DosFiguresBecomeModels) {
    QDir folder;
    const QStringList names = SampleFiles(QStringLiteral("jwk"), folder);
    if (names.isEmpty()) GTEST_SKIP() << "no sample DOS figures in " QELT_SAMPLES_DIR "/jwk";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        JwState s = testing::MakeState();
        TJwData m(s);
        TJwkData r;
        ASSERT_TRUE(r.FileIn(path));
        m.RefFileOpen(GetRefFile(path));
        m.JwkToJw(r);
        m.JwcFileColorSet();
        m.JwcFileLtypeSet();
        m.SetGAttLayer();
        m.SetGAttLayerCount();
        m.GetMinMaxZahyo();
        ExpectSoundModel(m, s);
        EXPECT_EQ(m.EntNoN, r.lineN + r.arcN + r.tenN + r.mojiN);
        for (int g = 0; g < 16; ++g)
            EXPECT_EQ(m.EntLgrp[g].adScale, std::max<double>(r.Enthd.scale, 1e-6));
    }
}

} // namespace
} // namespace qelt
