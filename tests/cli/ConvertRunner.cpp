/*
 * Runs the qelt-convert binary through QProcess and builds the small drawing files its tests feed
 * it. Convert calls Start, which first makes sure a QCoreApplication exists, then applies the
 * environment and launches the binary. Convert then waits for the process to finish and packs the
 * exit status, standard output and standard error into an Outcome. The builders fill writer
 * fixtures for JWW, JWS, JWC and JWK files. The truncated ones cut a whole file at an offset that
 * lands inside its entity data.
 */
#include "ConvertRunner.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <QCoreApplication>
#include <QFile>

namespace qelt::clitest {
namespace {

// QProcess wants an application object for its notifiers.
void EnsureApplication() {
    // An application object that already exists, such as one made by a test's main, is reused.
    // Otherwise a static one is made once and lives until the test program exits.
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "qelt_cli_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Starting and finishing are each given up to 120 seconds.
constexpr int kTimeoutMs = 120'000;

} // namespace

// An empty tmpDir leaves whatever TMPDIR the test itself inherited.
QProcessEnvironment ConvertEnvironment(const QString& tmpDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!tmpDir.isEmpty()) env.insert(QStringLiteral("TMPDIR"), tmpDir);
    return env;
}

void Start(QProcess& process, const QStringList& args, const QProcessEnvironment& env) {
    EnsureApplication();
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QELT_CONVERT), args);
    process.waitForStarted(kTimeoutMs);
}

Outcome Convert(const QStringList& args, const QProcessEnvironment& env,
                const QString& workingFolder) {
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    Start(process, args, env);
    process.waitForFinished(kTimeoutMs);
    Outcome o;
    // A crash exit, such as death by a signal, gets status -1 so that it is never read as an exit
    // code the converter chose.
    o.killed = process.exitStatus() == QProcess::CrashExit;
    o.status = o.killed ? -1 : process.exitCode();
    o.out = process.readAllStandardOutput();
    o.err = QString::fromUtf8(process.readAllStandardError());
    return o;
}

// The path is returned even when the file could not be opened.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

QByteArray SmallJww(int version) {
    testing::JwwFixture f(version);
    // nZumen is set to 3 and the line runs from (-100, 0) to (100, 50) in pen colour 2 and style
    // 1.
    f.header.hd.nZumen = 3;
    TEntJwwLine line{};
    line.att.nPenColor = 2;
    line.att.nPenStyle = 1;
    line.start_x = -100;
    line.end_x = 100;
    line.end_y = 50;
    testing::AddEntity(f.lists, line);
    return testing::BuildJww(f);
}

QByteArray JwwWithImages() {
    testing::JwwFixture f(700);
    testing::AddEntity(f.lists, testing::SampleLine(1));
    const QByteArray picture("not really a picture, only bytes to unpack");
    // The packed picture is stored under its ".gz" name, but the drawing names it without ".gz".
    f.images = {{QStringLiteral("plain.png"), picture},
                {QStringLiteral("packed.png.gz"), testing::GzipBytes(picture)}};
    // Pictures are unpacked only when drawn, so image texts name both.
    for (const char* name : {"plain.png", "packed.png"}) {
        TEntJwwMoji text;
        text.att.nPenColor = 2;
        text.end_x = 10;
        text.nMojiShu = 3;
        text.dSizeX = text.dSizeY = 3;
        // For example, "^@BM%temp%plain.png,20,20" names the picture in the folder where pictures
        // are unpacked, with a size of 20 by 20.
        text.str = QStringLiteral("^@BM%temp%") + QLatin1String(name) + QStringLiteral(",20,20");
        testing::AddEntity(f.lists, text);
    }
    return testing::BuildJww(f);
}

QByteArray TruncatedJww() {
    testing::JwwFixture f(700);
    for (int k = 0; k < 20; ++k)
        testing::AddEntity(f.lists, testing::SampleLine(k));
    testing::JwwLayout layout;
    // The layout records where each entity's body starts, so a cut can be placed inside a chosen
    // entity.
    const QByteArray whole = testing::BuildJww(f, &layout);
    // Cut in the middle of the eleventh line's body.
    return whole.left(layout.bodyOffsets[10] + 20);
}

QByteArray SmallJws(int version) {
    testing::JwsFixture f;
    // The given version replaces the fixture's own default.
    f.version = version;
    testing::AddEntity(f.lists, testing::SampleLine(1));
    return testing::BuildJws(f);
}

QByteArray SmallJwc() {
    fixtures::JwcFixture f;
    f.lines = {TEntJwcLine{0, 0, 100, 50, 1, 2, 0, 0, 0, 0}};
    return fixtures::WriteJwc(f);
}

QByteArray TruncatedJwc() {
    fixtures::JwcFixture f;
    for (int k = 0; k < 10; ++k)
        f.lines.append(TEntJwcLine{0, float(k), 100, float(k), 1, 2, 0, 0, 0, 0});
    const QByteArray whole = fixtures::WriteJwc(f);
    // Lines begin after the fixed tables (2421 bytes with float group scales); keep three.
    return whole.left(2421 + 3 * 22 + 5);
}

QByteArray SmallJwk() {
    fixtures::JwkFixture f;
    f.lines = {TEntJwcLine{0, 0, 1000, 500, 1, 2, 0, 0, 0, 0}};
    return fixtures::WriteJwk(f);
}

} // namespace qelt::clitest
