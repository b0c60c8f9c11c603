// The kind of a file: by its first bytes whatever its name, by its extension when the bytes
// name no kind, and never by reading from a pipe.

#include "formats/FileKind.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qelt {
namespace {

TEST(FileKind, FirstBytesNameTheKind) {
    const struct {
        QByteArray head;
        JwFileKind kind;
    } rows[] = {
        {QByteArray("JwwData.\x5e\x02\x00\x00", 12), JwFileKind::Jww}, // JWW, version 606
        {QByteArray("JwsData\x00\x00\x00", 10), JwFileKind::Jws},      // a JWS figure
        {"jw_cad(c)data.......", JwFileKind::Jwc},                     // the DOS drawing
        {"jw_cad(c)sym........", JwFileKind::Jwk},                     // the DOS figure
        {"JwwData", JwFileKind::None},                                 // cut before the JWW's dot
        {"jw_cad(c)", JwFileKind::None},                        // either DOS kind, cut before which
        {"jwwdata.", JwFileKind::None},                         // signatures are case-sensitive
        {" JwwData.", JwFileKind::None},                        // and start at the first byte
        {"", JwFileKind::None},                                 // an empty file
        {QByteArray("\x89PNG\r\n\x1a\n", 8), JwFileKind::None}, // another format
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.head.toStdString());
        EXPECT_EQ(KindOfHead(row.head), row.kind);
    }
}

TEST(FileKind, TheBytesDecideAndTheExtensionBreaksTheTie) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
        JwFileKind kind;
    } rows[] = {
        {"plan", "JwwData.\x5e\x02\x00\x00", JwFileKind::Jww}, // no extension
        {"plan.txt", "JwsData\x00", JwFileKind::Jws},          // another extension
        {"plan.JWW", "jw_cad(c)data.", JwFileKind::Jwc},       // another kind's
        {"plan.jwk", "garbage bytes", JwFileKind::Jwk},        // no signature
        {"cut.jws", "Jws", JwFileKind::Jws},                   // cut in its signature
        {"notes", "no drawing at all", JwFileKind::None},      // neither
        {"empty.jwc", "", JwFileKind::Jwc},                    // nothing to read
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile f(dir.filePath(QString::fromUtf8(row.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        f.close();
        EXPECT_EQ(KindOfDrawing(f.fileName()), row.kind);
    }
    // What is not there is typed by its name alone.
    EXPECT_EQ(KindOfDrawing(dir.filePath(QStringLiteral("gone.jww"))), JwFileKind::Jww);
    EXPECT_EQ(KindOfDrawing(dir.filePath(QStringLiteral("gone"))), JwFileKind::None);
    EXPECT_EQ(KindOfDrawing(dir.path()), JwFileKind::None);
}

// A pipe named like a drawing: opening it to read its head would wait for a writer for good.
// (Were it opened, this test would hang rather than fail.)
TEST(FileKind, APipeIsTypedByItsNameWithoutBeingOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.jww"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(KindOfDrawing(pipe), JwFileKind::Jww);
    const QString bare = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(bare).constData(), 0600), 0);
    EXPECT_EQ(KindOfDrawing(bare), JwFileKind::None);
}

} // namespace
} // namespace qelt
