// The converter's PDF against Jw_cad's own prints of five real drawings (the shared print-ref
// folder beside the samples), measured stroke by stroke by tools/printcompare.py.

#include "cli/ConvertRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

const QString kRefDir = QStringLiteral(QELT_SAMPLES_DIR "/../print-ref");
const QString kTool = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/../tools/printcompare.py");

struct PrintCase {
    const char* drawing;
    const char* mode; // "mono" (default print) or "color" (--color)
    // Share of the printed length matched within 0.1 mm that every pen reaches at least.
    // The goal is 0.98 for every pen; the figures below are what is reached, and the README's
    // "Printing" section says where the rest is lost.
    double minMatched;
};

const PrintCase kCases[] = {
    {"Test3", "mono", 0.95},               // 0.169 mm: lines up to a dot off
    {"Test3", "color", 0.95},              // the same in colour
    {"Test7", "mono", 0.94},               // 0.254 mm: curves of many short lines
    {"Test7", "color", 0.94},              //
    {"サンプル", "mono", 0.99},            // print origin 21.49, 10.21 mm
    {"サンプル", "color", 0.99},           //
    {"木造平面例", "mono", 0.97},          //
    {"木造平面例", "color", 0.97},         //
    {"Ａマンション平面例", "mono", 0.98},  // print origin 41.26, 20.34 mm
    {"Ａマンション平面例", "color", 0.98}, //
};

QJsonObject Compare(const QString& ref, const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("python3"), {kTool, ref, pdf, QStringLiteral("--json")});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(PrintReference, PdfMatchesJwCadsPrint) {
    if (!QFileInfo::exists(kRefDir)) GTEST_SKIP() << "no print references beside the samples";
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is needed to compare PDFs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const PrintCase& c : kCases) {
        const QString name = QString::fromUtf8(c.drawing);
        const QString mode = QString::fromLatin1(c.mode);
        SCOPED_TRACE((name + QLatin1Char(' ') + mode).toStdString());
        const QString pdf = dir.filePath(name + QLatin1Char('.') + mode + QStringLiteral(".pdf"));
        QStringList args{QStringLiteral(QELT_SAMPLES_DIR "/jww/") + name + QStringLiteral(".jww"),
                         QStringLiteral("-o"), pdf};
        if (mode == QLatin1String("color")) args << QStringLiteral("--color");
        ASSERT_EQ(Convert(args).status, 0);
        const QJsonObject r = Compare(kRefDir + QLatin1Char('/') + name + QLatin1Char('.') + mode +
                                          QStringLiteral(".pdf"),
                                      pdf);
        ASSERT_FALSE(r.isEmpty());
        // Placed where Jw_cad places it, print origin included.
        for (const QJsonValue v : r[QStringLiteral("offset")].toArray())
            EXPECT_LT(std::abs(v.toDouble()), 0.1);
        for (const QJsonValue v : r[QStringLiteral("pens")].toArray()) {
            const QJsonObject pen = v.toObject();
            const double printed = pen[QStringLiteral("ref_length")].toDouble();
            if (printed < 1) continue; // a disc's outline, no line
            EXPECT_GE(pen[QStringLiteral("matched")].toDouble() / printed, c.minMatched)
                << pen[QStringLiteral("colour")].toString().toStdString() << ' '
                << pen[QStringLiteral("width")].toDouble();
        }
        // Every dashed line's period within 1 % of Jw_cad's, or within what its length lets
        // the measurement tell apart (a few short lines: their dashes start on printer dots).
        for (const QJsonValue v : r[QStringLiteral("dashes")].toArray()) {
            const QJsonObject d = v.toObject();
            const double ref = d[QStringLiteral("period")].toDouble();
            const QJsonValue cand = d[QStringLiteral("cand_period")];
            const QJsonArray at = d[QStringLiteral("at")].toArray();
            SCOPED_TRACE("dashed line at " + std::to_string(at[0].toDouble()) + ", " +
                         std::to_string(at[1].toDouble()));
            ASSERT_TRUE(cand.isDouble());
            EXPECT_LE(std::abs(cand.toDouble() / ref - 1),
                      std::max(0.01, d[QStringLiteral("resolution")].toDouble()));
        }
        // Every point disc of the dimension (cyan) and corner (magenta) pens within one dot.
        for (const QJsonValue v : r[QStringLiteral("discs")].toArray()) {
            const QJsonObject d = v.toObject();
            const QString colour = d[QStringLiteral("colour")].toString();
            const double ref = d[QStringLiteral("diameter")].toDouble();
            const bool pointPen =
                colour == QLatin1String("#00ffff") || colour == QLatin1String("#ff00ff");
            const double cand = d[QStringLiteral("cand_diameter")].toDouble();
            // Short chords of arcs bundle like discs; a printed disc is 0.4 to 0.8 mm.
            if (!pointPen || ref < 0.4 || ref > 0.8) continue;
            EXPECT_NEAR(cand, ref, 0.085) << colour.toStdString() << " disc at "
                                          << d[QStringLiteral("at")].toArray()[0].toDouble() << ", "
                                          << d[QStringLiteral("at")].toArray()[1].toDouble();
        }
    }
}

} // namespace
} // namespace qelt::clitest
