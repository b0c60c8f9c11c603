// DXF export of hostile drawings (tests/support/PoisonedDrawings.h and the catalogue of
// tests/support/HostileDrawings.h): numbers that are no numbers or overflow once scaled,
// degenerate arcs and insertions, strings of line breaks and escape sequences, self-inserting
// and same-named blocks. ezdxf (tests/cli/dxf_check.py) reads every DXF and audits it without an
// error or a fix, and the DXF holds no entity the drawing did not produce: of each kind at most
// as many as the model holds.

#include "ConvertRunner.h"

#include "support/HostileDrawings.h"
#include "support/PoisonedDrawings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

bool HaveEzdxf() {
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The poisoned drawings, and those of the hostile catalogue that open.
std::vector<testing::hostile::PoisonedFile> EveryHostileDrawing() {
    std::vector<testing::hostile::PoisonedFile> all = testing::hostile::PoisonedDrawings();
    for (const testing::HostileDrawing& d : testing::HostileDrawings())
        if (d.opens) all.push_back({QStringLiteral("catalogue-") + d.fileName, d.bytes});
    return all;
}

TEST(DxfHostile, EveryHostileDrawingGivesACleanDxfOfNoMoreThanItHolds) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh)";
    QTemporaryDir dir;
    const std::vector<testing::hostile::PoisonedFile> drawings = EveryHostileDrawing();
    QStringList dxfs;
    QList<QJsonObject> infos;
    for (const testing::hostile::PoisonedFile& d : drawings) {
        const QString drawing = WriteFile(dir, d.name, d.bytes);
        const QString dxf = dir.filePath(d.name + QStringLiteral(".dxf"));
        const Outcome o = Convert({drawing, QStringLiteral("--info"), QStringLiteral("-o"), dxf});
        ASSERT_NE(o.status, 2) << d.name.toStdString() << o.err.toStdString();
        ASSERT_FALSE(o.killed) << d.name.toStdString();
        dxfs << dxf;
        infos << QJsonDocument::fromJson(o.out).object();
    }
    QProcess check;
    check.start(kPython, QStringList{QStringLiteral(QELT_DXF_CHECK)} + dxfs);
    ASSERT_TRUE(check.waitForFinished(-1));
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    const QList<QByteArray> lines = check.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(drawings.size()));
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i].name.toStdString());
        const QJsonObject dxf = QJsonDocument::fromJson(lines[qsizetype(i)]).object();
        const QJsonObject model = infos[qsizetype(i)]["model"].toObject();
        EXPECT_EQ(dxf["errors"].toInt(), 0) << lines[qsizetype(i)].toStdString();
        EXPECT_EQ(dxf["fixes"].toInt(), 0) << lines[qsizetype(i)].toStdString();
        for (const char* kind : {"lines", "arcs", "points", "texts", "solids", "images"})
            EXPECT_LE(dxf[kind].toInt(), model[kind].toInt()) << kind;
        const QJsonObject blocks = infos[qsizetype(i)]["blocks"].toObject();
        EXPECT_LE(dxf["blocks"].toInt(), blocks["definitions"].toArray().size());
        EXPECT_LE(dxf["insertions"].toInt(), blocks["treeNodes"].toInt());
    }
}

} // namespace
} // namespace qelt::clitest
