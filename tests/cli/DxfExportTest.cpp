// DXF export, read back by Debian's DXF library (python3-ezdxf): every bundled and real sample
// passes its audit untouched, and once its insertions are expanded the DXF holds as many lines,
// arcs, points, texts, solids and images as the drawing model, as many definitions as the file
// and as many insertions as the block tree has nodes. A handful of drawings are also drawn from
// the DXF by ezdxf's drawing add-on and compared with the viewer's PNG.

#include "ConvertRunner.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kCheck = QStringLiteral(QELT_DXF_CHECK);

bool HaveEzdxf() {
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList Drawings(const QString& folder) {
    QStringList files;
    QDirIterator it(folder,
                    {"*.jww", "*.jws", "*.jwc", "*.jwk", "*.JWW", "*.JWS", "*.JWC", "*.JWK"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Exports each drawing, reads every DXF back in one run of the checker and compares.
void ExportAndCompare(const QStringList& drawings) {
    QTemporaryDir out;
    QStringList dxfs;
    QList<QJsonObject> infos;
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        const QString dxf = out.filePath(QStringLiteral("%1.dxf").arg(i));
        const Outcome o =
            Convert({drawings[i], QStringLiteral("--info"), QStringLiteral("-o"), dxf});
        ASSERT_NE(o.status, 2) << drawings[i].toStdString() << o.err.toStdString();
        dxfs << dxf;
        infos << QJsonDocument::fromJson(o.out).object();
    }
    QProcess check;
    check.start(kPython, QStringList{kCheck} + dxfs);
    ASSERT_TRUE(check.waitForFinished(-1));
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    const QList<QByteArray> lines = check.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), drawings.size());
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i].toStdString());
        const QJsonObject dxf = QJsonDocument::fromJson(lines[i]).object();
        const QJsonObject model = infos[i]["model"].toObject();
        const QJsonObject blocks = infos[i]["blocks"].toObject();
        EXPECT_EQ(dxf["errors"].toInt(), 0) << lines[i].toStdString();
        EXPECT_EQ(dxf["fixes"].toInt(), 0) << lines[i].toStdString();
        EXPECT_EQ(dxf["version"].toString(), QStringLiteral("AC1021"));
        for (const char* kind : {"lines", "arcs", "points", "texts", "solids", "images"})
            EXPECT_EQ(dxf[kind].toInt(), model[kind].toInt()) << kind;
        EXPECT_EQ(dxf["blocks"].toInt(), blocks["definitions"].toArray().size());
        EXPECT_EQ(dxf["insertions"].toInt(), blocks["treeNodes"].toInt());
    }
}

TEST(DxfExport, BundledSamplesReadBackAuditedWithTheModelsCounts) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh)";
    const QStringList drawings = Drawings(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR));
    ASSERT_FALSE(drawings.isEmpty());
    ExportAndCompare(drawings);
}

TEST(DxfExport, RealSamplesReadBackAuditedWithTheModelsCounts) {
    if (!QDir(QStringLiteral(QELT_SAMPLES_DIR)).exists())
        GTEST_SKIP() << "no real samples beside the repository";
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh)";
    const QStringList drawings = Drawings(QStringLiteral(QELT_SAMPLES_DIR));
    ASSERT_FALSE(drawings.isEmpty());
    ExportAndCompare(drawings);
}

bool HaveMatplotlib() {
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf, matplotlib, numpy")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Draws each drawing's DXF over the paper of the viewer's PNG (600 pixels wide) and compares
// the ink (tests/cli/dxf_render.py): at least 80 % of the viewer's ink has DXF ink within two
// pixels, and at least 90 % of the DXF's ink lies within two pixels of the viewer's. The
// shortfall is what ezdxf cannot show (the pixels of images, dash lengths it draws its own way)
// and glyph shapes; a text or symbol at the wrong size or place loses far more.
void ExpectDrawnAlike(const QStringList& drawings) {
    const QString script = QFileInfo(kCheck).dir().filePath(QStringLiteral("dxf_render.py"));
    QTemporaryDir out;
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i].toStdString());
        const QString dxf = out.filePath(QStringLiteral("%1.dxf").arg(i));
        const QString png = out.filePath(QStringLiteral("%1.png").arg(i));
        ASSERT_EQ(Convert({drawings[i], QStringLiteral("-o"), dxf}).status, 0);
        const Outcome o = Convert({drawings[i], QStringLiteral("--width=600"),
                                   QStringLiteral("--info"), QStringLiteral("-o"), png});
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        const QJsonObject paper = QJsonDocument::fromJson(o.out).object()["paper"].toObject();
        QStringList args{script, dxf, png};
        for (const char* k : {"centreX", "centreY", "width", "height"})
            args << QString::number(paper[k].toDouble(), 'g', 17);
        QProcess render;
        render.start(kPython, args);
        ASSERT_TRUE(render.waitForFinished(-1));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QByteArray line = render.readAllStandardOutput();
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        EXPECT_GE(r["covered"].toDouble(), 0.80) << line.toStdString();
        EXPECT_GE(r["placed"].toDouble(), 0.90) << line.toStdString();
    }
}

TEST(DxfExport, BundledSamplesDrawnFromTheDxfLookLikeTheViewersPictures) {
    if (!HaveMatplotlib())
        GTEST_SKIP() << "python3-ezdxf or python3-matplotlib is not installed (scripts/deps.sh)";
    const QStringList drawings = Drawings(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR));
    ASSERT_FALSE(drawings.isEmpty());
    ExpectDrawnAlike(drawings);
}

TEST(DxfExport, RealDrawingsDrawnFromTheDxfLookLikeTheViewersPictures) {
    const QDir jww(QStringLiteral(QELT_SAMPLES_DIR "/jww"));
    if (!jww.exists()) GTEST_SKIP() << "no real samples beside the repository";
    if (!HaveMatplotlib())
        GTEST_SKIP() << "python3-ezdxf or python3-matplotlib is not installed (scripts/deps.sh)";
    QStringList drawings;
    for (const char* name : {"Test3.jww", "サンプル.jww", "木造平面例.jww"})
        if (jww.exists(QString::fromUtf8(name))) drawings << jww.filePath(QString::fromUtf8(name));
    if (drawings.isEmpty()) GTEST_SKIP() << "none of the chosen real drawings is there";
    ExpectDrawnAlike(drawings);
}

} // namespace
} // namespace qelt::clitest
