// Exit statuses and messages of qelt-convert: 0 converted, 2 failed (with the reason on
// standard error, after the program and file name), 3 converted from a damaged file; in a
// batch every drawing is tried and the worst status wins.

#include "ConvertRunner.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <functional>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

// The statuses the converter exits with; in a batch failure (2) outranks damaged (3), so the worst
// status is not the larger number, as the batch cases show.
constexpr int kSuccess = 0, kFailure = 2, kDamaged = 3;

// True only when the file opens and its first eight bytes are the PNG signature; a missing, empty
// or shorter file gives false.
bool IsPng(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// Each case converts one drawing to out.png and checks the status, the message after the program
// and file name, and whether a picture was written.
TEST(ConvertStatus, OneDrawingEachWay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder under a drawing's name, so that reading it fails with "Is a directory"; the case
    // for it writes no bytes, so the folder stays.
    QDir(dir.path()).mkdir(QStringLiteral("folder.jww"));
    const struct {
        const char* what;
        QString name;
        QByteArray bytes; // written unless the case is about a missing file or a folder
        int status;
        const char* message; // what standard error says after "qelt-convert: FILE: "
    } cases[] = {
        {"a good drawing", "good.jww", SmallJww(), kSuccess, ""},
        {"a good figure", "good.jws", SmallJws(), kSuccess, ""},
        {"a good DOS drawing", "good.jwc", SmallJwc(), kSuccess, ""},
        {"a good DOS figure", "good.jwk", SmallJwk(), kSuccess, ""},
        {"no such file", "missing.jww", {}, kFailure, "cannot read: No such file or directory"},
        {"a folder", "folder.jww", {}, kFailure, "cannot read: Is a directory"},
        {"text named .jww", "text.jww", "hello, world\n", kFailure, "not a JWW file"},
        // Another kind's extension: the signature decides.
        {"a JWW file named .jws", "named.jws", SmallJww(), kSuccess, ""},
        {"a JWK file named .jwc", "named.jwc", SmallJwk(), kSuccess, ""},
        {"a JWC file named .jwk", "named.jwk", SmallJwc(), kSuccess, ""},
        {"JWW version 219", "old.jww", SmallJww(219), kFailure,
         "unsupported version 219 (JWW files of versions 220 to 700 are read)"},
        {"JWW version 701", "new.jww", SmallJww(701), kFailure, "unsupported version 701"},
        {"JWS version 229", "old.jws", SmallJws(229), kFailure, "unsupported version 229"},
        {"another kind of file", "plan.dxf", "0\nSECTION\n", kFailure, "not a Jw_cad file"},
        {"a JWW file cut short", "cut.jww", TruncatedJww(), kDamaged,
         "damaged: reading stopped at byte "},
        {"a JWC file cut short", "cut.jwc", TruncatedJwc(), kDamaged, "damaged: "},
    };
    // Cases run in order in one folder, so only out.png is shared between them; each drawing has a
    // name of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(c.name);
        // Empty bytes leave the path as it is: absent for the missing case, a folder for the
        // folder case.
        if (!c.bytes.isEmpty()) WriteFile(dir, c.name, c.bytes);
        const QString out = dir.filePath(QStringLiteral("out.png"));
        // Removed before each run so that a picture from an earlier successful case cannot make a
        // failed case look as if it wrote one.
        QFile::remove(out);
        const Outcome o = Convert({path, QStringLiteral("-o"), out});
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        if (c.status == kSuccess) {
            EXPECT_EQ(o.err, QString());
        } else {
            // A prefix match, because the reason may go on past the expected text, as the damaged
            // messages do with the byte where reading stopped.
            EXPECT_TRUE(o.err.startsWith(QStringLiteral("qelt-convert: ") + path + ": " +
                                         QString::fromUtf8(c.message)))
                << o.err.toStdString();
        }
        // A damaged file is still drawn with what could be read; a failed one writes nothing.
        EXPECT_EQ(IsPng(out), c.status != kFailure);
    }
}

// Four files covering every outcome are combined in different orders, so the status must not
// depend on which drawing comes first or last.
TEST(ConvertStatus, EveryDrawingOfABatchIsTriedAndTheWorstStatusWins) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = WriteFile(dir, "good.jww", SmallJww());
    const QString cut = WriteFile(dir, "cut.jww", TruncatedJww());
    const QString bad = WriteFile(dir, "bad.jww", "not a drawing");
    const QString good2 = WriteFile(dir, "good2.jwk", SmallJwk());
    const struct {
        QStringList drawings;
        int status;
        QStringList pictures; // written into the output folder
    } cases[] = {
        {{good, good2}, kSuccess, {"good.png", "good2.png"}},
        {{good, cut}, kDamaged, {"cut.png", "good.png"}},
        {{cut, good}, kDamaged, {"cut.png", "good.png"}},
        {{bad, cut, good}, kFailure, {"cut.png", "good.png"}},
        {{cut, good, bad}, kFailure, {"cut.png", "good.png"}},
        {{bad, good2}, kFailure, {"good2.png"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawings.join(' ').toStdString());
        // A fresh folder per case (out0, out1, …), so the listing holds only what this run wrote.
        const QString folder = dir.filePath(QStringLiteral("out%1").arg(run++));
        const Outcome o = Convert(c.drawings + QStringList{QStringLiteral("-o"), folder});
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        // The listing is sorted by name, so {good, cut} and {cut, good} both give cut.png then
        // good.png; a failed drawing adds nothing, yet the drawings after it are still written.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), c.pictures);
    }
}

// A usage error matches standard error exactly: the message, then the hint line, each ending in a
// newline, and nothing else.
TEST(ConvertStatus, UsageErrorsFailWithAHint) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = WriteFile(dir, "a.jww", SmallJww());
    const QString b = WriteFile(dir, "b.jww", SmallJww());
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{}, "no drawing given"},
        {{a}, "nothing to do: give -o, --summary, --info or --texts"},
        {{a, "--bogus"}, "unknown option '--bogus'"},
        {{a, "-o"}, "-o needs a value"},
        {{a, "-o", "a.jpg"}, "cannot tell the format of 'a.jpg': name it .png, .svg, .pdf or .dxf"},
        {{a, "-o", "a.png", "--format", "pdf"}, "--format does not match the name 'a.png'"},
        {{a, "-o", "out/", "--format", "gif"}, "unknown format 'gif' (png, svg, pdf or dxf)"},
        {{a, b, "-o", "-"}, "-o - writes one picture of one drawing"},
        {{a, "-o", "-", "--summary"}, "-o - cannot be combined with --summary, --info or --texts"},
        {{a, "-o", "a.png", "--width", "0"}, "--width must be a number of pixels from 1 to 20000"},
        {{a, "-o", "a.png", "--height=x"}, "--height must be a number of pixels from 1 to 20000"},
        {{a, "--width", "100"}, "--format, --width and --height need -o"},
        // The thumbnailer's call names exactly one drawing and one picture.
        {{"--thumbnail", "256", a}, "--thumbnail needs one drawing and the picture's name"},
        {{"--thumbnail", "256", a, b, "c.png"},
         "--thumbnail needs one drawing and the picture's name"},
        {{"--thumbnail", "0", a, "t.png"}, "--thumbnail must be a number from 1 to 20000"},
        {{"--thumbnail", "64", "--summary", a, "t.png"},
         "--thumbnail writes one PNG: no --format, --width, --height, --summary, --info or "
         "--texts"},
        {{a, "--texts", "-j", "0"}, "-j must be a number from 1 to 256"},
        {{a, "--texts", "-jx"}, "-j must be a number of jobs from 1 to 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Nothing here names a picture that could be written, so only the status and standard
        // error are checked.
        const Outcome o = Convert(c.args);
        EXPECT_EQ(o.status, kFailure);
        EXPECT_EQ(o.err, QStringLiteral("qelt-convert: ") + QString::fromUtf8(c.message) +
                             "\nTry 'qelt-convert --help' for more information.\n");
    }
}

// Help is checked only by its first line and one heading; version by the whole line.
TEST(ConvertStatus, HelpAndVersionSucceed) {
    const Outcome help = Convert({QStringLiteral("--help")});
    EXPECT_EQ(help.status, kSuccess);
    EXPECT_TRUE(help.outText().startsWith("Usage: qelt-convert [OPTION]... DRAWING..."));
    EXPECT_TRUE(help.outText().contains("Exit status:"));
    const Outcome version = Convert({QStringLiteral("-V")});
    EXPECT_EQ(version.status, kSuccess);
    EXPECT_EQ(version.outText(), QStringLiteral("qelt-convert 0.1.0\n"));
}

// Three ways a picture cannot be written, each with status 2 and a message naming what went wrong.
TEST(ConvertStatus, PicturesThatCannotBeWrittenFail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = WriteFile(dir, "a.jww", SmallJww());
    const QString notFolder = WriteFile(dir, "file", "x");
    // A picture inside a regular file.
    Outcome o = Convert({a, QStringLiteral("-o"), notFolder + "/a.png"});
    // Writing under a regular file fails when the picture is written, so the message names the
    // drawing first and then the path, followed by the system's reason.
    EXPECT_EQ(o.status, kFailure);
    EXPECT_TRUE(o.err.startsWith(
        QStringLiteral("qelt-convert: %1: cannot write %2/a.png: ").arg(a, notFolder)))
        << o.err.toStdString();
    // An output folder that cannot be made.
    o = Convert({a, a, QStringLiteral("-o"), notFolder + "/sub/"});
    // Two drawings with a path ending in "/" ask for a folder; since "file" is a regular file the
    // folder cannot be made, and the message names the folder, not a drawing, as the whole line.
    EXPECT_EQ(o.status, kFailure);
    EXPECT_EQ(
        o.err,
        QStringLiteral("qelt-convert: %1/sub/: cannot make the output folder\n").arg(notFolder));
    // Two drawings of the same name would write the same picture: the second one fails.
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    // Same base name as a.jww in another folder, so both map to out/a.png; the first is written,
    // and the second fails naming itself and the picture already written.
    const QString other = WriteFile(dir, "other/a.jww", SmallJww());
    const QString folder = dir.filePath(QStringLiteral("out"));
    o = Convert({a, other, QStringLiteral("-o"), folder});
    EXPECT_EQ(o.status, kFailure);
    EXPECT_TRUE(o.err.startsWith(
        QStringLiteral("qelt-convert: %1: %2/a.png was already written").arg(other, folder)))
        << o.err.toStdString();
}

} // namespace
} // namespace qelt::clitest
