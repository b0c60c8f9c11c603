// Whatever a drawing is called, the converter reads it: a drawing without its extension, or
// under another one, is read by its signature, as the desktop's MIME magic types it; a name
// that reads like one of Qt's own options is a drawing's name, never an option for Qt.

#include "ConvertRunner.h"

#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

// Each kind under a name that does not tell it, made into a thumbnail as a file manager asks
// for one; the summary names the kind its bytes have.
TEST(ConvertDrawingNames, EachKindIsReadByItsSignatureWhateverItsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
        const char* kind; // as --info reports it
    } cases[] = {
        {"plan", SmallJww(), "jww"},       // saved without an extension
        {"figure.dat", SmallJws(), "jws"}, // renamed by a mail program
        {"old.jww", SmallJwc(), "jwc"},    // a DOS drawing under the Windows kind's name
        {"part.jwc", SmallJwk(), "jwk"},   // and a DOS figure under the drawing's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing = WriteFile(dir, QString::fromUtf8(c.name), c.bytes);
        const QString png = dir.filePath(QStringLiteral("thumb.png"));
        QFile::remove(png);
        const Outcome thumb = Convert({"--no-outside-images", "--thumbnail", "64", drawing, png});
        ASSERT_EQ(thumb.status, 0) << thumb.err.toStdString();
        QImageReader reader(png);
        EXPECT_EQ(reader.format(), "png");
        EXPECT_GT(reader.size().width(), 0);

        const Outcome info = Convert({"--info", drawing});
        ASSERT_EQ(info.status, 0) << info.err.toStdString();
        const QJsonObject facts = QJsonDocument::fromJson(info.out).object();
        EXPECT_EQ(facts.value(QStringLiteral("kind")).toString(), QString::fromUtf8(c.kind))
            << info.out.toStdString();
    }
}

// A file whose bytes are no drawing's is still refused, by its extension's kind when it has
// one, and as no drawing at all when it has none.
TEST(ConvertDrawingNames, BytesOfNoKindAreRefusedWithTheNameTheyHave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"notes.jww", "not a JWW file"},
        {"notes", "not a Jw_cad file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteFile(dir, QString::fromUtf8(c.name), "plain text, no drawing");
        const Outcome o = Convert({"--info", file});
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
    }
}

// Names of Qt's own command-line options, given after "--" as the names of drawings: each is
// read as a drawing (Qt would take them out of the arguments and act on them).
TEST(ConvertDrawingNames, NamesOfQtOptionsAfterTheEndOfOptionsAreDrawings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"-platformpluginpath", "-platform", "-plugin", "-reverse", "-style",
                             "-qmljsdebugger=port:1234"}) {
        SCOPED_TRACE(name);
        WriteFile(dir, QString::fromUtf8(name), SmallJww());
        QProcess convert;
        convert.setWorkingDirectory(dir.path());
        Start(convert, {"--info", "--", QString::fromUtf8(name)}, ConvertEnvironment());
        ASSERT_TRUE(convert.waitForFinished(60000));
        EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
        const QJsonObject facts = QJsonDocument::fromJson(convert.readAllStandardOutput()).object();
        EXPECT_EQ(facts.value(QStringLiteral("kind")).toString(), QStringLiteral("jww"));
    }
}

} // namespace
} // namespace qelt::clitest
