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
};

const PrintCase kCases[] = {
    {"Test3", "mono"},
    {"Test3", "color"},
    {"Test7", "mono"},
    {"Test7", "color"},
    {"サンプル", "mono"},
    {"サンプル", "color"},
    {"木造平面例", "mono"},
    {"木造平面例", "color"},
    {"Ａマンション平面例", "mono"},
    {"Ａマンション平面例", "color"},
};

// Of every pen's printed length, the share that qelt's PDF matches within 0.1 mm; and of what
// qelt draws with the pen, the share that Jw_cad does not print.
constexpr double kMinMatched = 0.98;
constexpr double kMaxUnprinted = 0.01;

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
            SCOPED_TRACE(pen[QStringLiteral("colour")].toString().toStdString() + ' ' +
                         std::to_string(pen[QStringLiteral("width")].toDouble()) + " mm pen");
            const double printed = pen[QStringLiteral("ref_length")].toDouble();
            const double drawn = pen[QStringLiteral("cand_length")].toDouble();
            if (printed >= 1) { // else a disc's outline, no line
                EXPECT_GE(pen[QStringLiteral("matched")].toDouble() / printed, kMinMatched);
            }
            if (drawn >= 1) {
                EXPECT_LE(pen[QStringLiteral("extra")].toDouble() / drawn, kMaxUnprinted);
            }
        }
        // Every dashed line's period within 1 % of Jw_cad's.
        for (const QJsonValue v : r[QStringLiteral("dashes")].toArray()) {
            const QJsonObject d = v.toObject();
            const double ref = d[QStringLiteral("period")].toDouble();
            const QJsonValue cand = d[QStringLiteral("cand_period")];
            const QJsonArray at = d[QStringLiteral("at")].toArray();
            SCOPED_TRACE("dashed line at " + std::to_string(at[0].toDouble()) + ", " +
                         std::to_string(at[1].toDouble()));
            ASSERT_TRUE(cand.isDouble());
            EXPECT_LE(std::abs(cand.toDouble() / ref - 1), 0.01);
        }
        // Every point disc of the dimension (cyan) and corner (magenta) pens within one dot.
        for (const QJsonValue v : r[QStringLiteral("discs")].toArray()) {
            const QJsonObject d = v.toObject();
            const QString colour = d[QStringLiteral("colour")].toString();
            const double ref = d[QStringLiteral("diameter")].toDouble();
            const bool pointPen =
                colour == QLatin1String("#00ffff") || colour == QLatin1String("#ff00ff");
            const double cand = d[QStringLiteral("cand_diameter")].toDouble();
            // A printed point disc is 0.4 to 0.8 mm; smaller bundles are one-dot strokes that
            // Jw_cad prints at the ends of some lines, one over another where lines meet.
            if (!pointPen || ref < 0.4 || ref > 0.8) continue;
            EXPECT_NEAR(cand, ref, 0.085) << colour.toStdString() << " disc at "
                                          << d[QStringLiteral("at")].toArray()[0].toDouble() << ", "
                                          << d[QStringLiteral("at")].toArray()[1].toDouble();
        }
    }
}

} // namespace
} // namespace qelt::clitest
