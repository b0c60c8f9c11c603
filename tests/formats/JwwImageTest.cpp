// Images embedded in version-700 drawings: written into the image folder under plain file
// names, inflated with a size bound, deleted again; and the image-reference texts.

#include "formats/GzipFile.h"
#include "formats/JwwData.h"
#include "support/JwwWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

using testing::JwwFixture;
using testing::JwwImageSpec;
using testing::JwwLayout;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, QByteArrayView bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), bytes.size());
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

// A drawing with one line and the given images, and an image folder inside a scratch root
// so that anything written beside the folder shows up.
class JwwImages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir("img"));
        folder_ = root_.filePath("img") + "/";
        data_.BindImageFolder = folder_;
    }

    QByteArray Drawing(const QList<JwwImageSpec>& images, JwwLayout* layout = nullptr) {
        JwwFixture f(700);
        testing::AddEntity(f.lists, testing::SampleLine(1));
        f.images = images;
        return BuildJww(f, layout);
    }

    QTemporaryDir root_;
    QString folder_;
    TJwwData data_;
};

TEST_F(JwwImages, WritesEachImageAndReadsToTheEnd) {
    const QByteArray png("\x89PNG\r\n\x1a\n-picture-", 17);
    const QByteArray big(5000, 'x'); // more than one 2048-byte piece
    const QByteArray bytes = Drawing({{"a.png", png}, {"big.bmp", big}, {"", "ignored"}});
    data_.BindImageExp = true;
    ASSERT_TRUE(data_.FileInBytes(bytes));
    EXPECT_EQ(data_.readEndOffset(), bytes.size() - 7); // an image without name has no bytes
    ASSERT_EQ(data_.BindImageN, 3);
    EXPECT_EQ(data_.BindImage[0].Fname, QStringLiteral("a.png"));
    EXPECT_EQ(data_.BindImage[0].Fsize, png.size());
    EXPECT_FALSE(data_.BindImage[0].exf);
    EXPECT_EQ(ReadAll(folder_ + "a.png"), png);
    EXPECT_EQ(ReadAll(folder_ + "big.bmp"), big);
    EXPECT_EQ(Entries(folder_), QStringList({"a.png", "big.bmp"}));
    EXPECT_EQ(data_.EntLineN, 1);
}

TEST_F(JwwImages, ReadPastOrNotReadAtAll) {
    JwwLayout layout;
    const QByteArray bytes = Drawing({{"a.png", "12345"}, {"b.png", "678"}}, &layout);
    struct Row {
        const char* what;
        bool exp, exr;
        qsizetype end;
        int32_t images;
    };
    const Row rows[] = {
        {"read past", false, true, bytes.size(), 2},
        {"not read: the list stays unread", false, false, layout.imagesStart, 0},
    };
    for (const Row& row : rows) {
        TJwwData d;
        d.BindImageFolder = folder_;
        d.BindImageExp = row.exp;
        d.BindImageExr = row.exr;
        EXPECT_TRUE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.readEndOffset(), row.end) << row.what;
        EXPECT_EQ(d.BindImageN, row.images) << row.what;
    }
    EXPECT_TRUE(Entries(folder_).isEmpty());
}

// Stored names are Windows names; only their last component is used, and names that leave
// nothing usable are not written (their bytes are passed over).
TEST_F(JwwImages, NamesBecomePlainFileNamesInTheFolder) {
    struct Row {
        QString stored;
        QString written; // empty: not written
    };
    const Row rows[] = {
        {"..\\..\\evil.png", "evil.png"},        // parent steps, Windows delimiters
        {"../../../tmp/evil2.png", "evil2.png"}, // parent steps, slashes
        {"C:\\Users\\jw\\pic.jpg", "pic.jpg"},   // absolute Windows path
        {"/etc/passwd.gif", "passwd.gif"},       // absolute path
        {"..", ""},                              // parent folder itself
        {".", ""},                               // the folder itself
        {"sub\\", ""},                           // a folder name
        {"..\\", ""},                            // the parent with a delimiter
        {"ok.tif", "ok.tif"},                    // plain name
    };
    QList<JwwImageSpec> images;
    for (const Row& row : rows)
        images.append({row.stored, row.stored.toUtf8() + "-bytes"});
    const QByteArray bytes = Drawing(images);
    data_.BindImageExp = true;
    ASSERT_TRUE(data_.FileInBytes(bytes));
    EXPECT_EQ(data_.readEndOffset(), bytes.size());
    ASSERT_EQ(data_.BindImageN, std::size(rows));
    QStringList expected;
    for (const Row& row : rows) {
        EXPECT_EQ(TJwwData::BindImageFileName(row.stored), row.written) << row.stored.toStdString();
        if (row.written.isEmpty()) continue;
        expected.append(row.written);
        EXPECT_EQ(ReadAll(folder_ + row.written), row.stored.toUtf8() + "-bytes");
    }
    expected.sort();
    EXPECT_EQ(Entries(folder_), expected);
    EXPECT_EQ(Entries(root_.path()), QStringList({"img"})); // nothing beside the folder
}

TEST_F(JwwImages, ALinkInTheFolderIsReplacedNotFollowed) {
    const QString outside = root_.filePath("outside.txt");
    WriteAll(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, folder_ + "a.png"));
    data_.BindImageExp = true;
    ASSERT_TRUE(data_.FileInBytes(Drawing({{"a.png", "image"}})));
    EXPECT_EQ(ReadAll(outside), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(folder_ + "a.png").isSymLink());
    EXPECT_EQ(ReadAll(folder_ + "a.png"), QByteArray("image"));
}

TEST_F(JwwImages, WithoutAFolderNothingIsWritten) {
    data_.BindImageFolder.clear();
    data_.BindImageExp = true;
    const QByteArray bytes = Drawing({{"a.png", "image"}, {"b.png", "more"}});
    ASSERT_TRUE(data_.FileInBytes(bytes));
    EXPECT_EQ(data_.readEndOffset(), bytes.size());
    EXPECT_EQ(data_.BindImageN, 2);
    EXPECT_FALSE(QFile::exists("a.png"));
}

// An image whose file cannot be created leaves the stream before its bytes, as Jw_cad's reader
// does; the next entry is then read from there.
TEST_F(JwwImages, AFileThatCannotBeCreatedLeavesTheStreamBeforeItsBytes) {
    ASSERT_TRUE(QDir(folder_).mkdir("taken.png"));
    JwwLayout layout;
    const QByteArray bytes = Drawing({{"taken.png", QByteArray(1, '\0')}}, &layout);
    data_.BindImageExp = true;
    ASSERT_TRUE(data_.FileInBytes(bytes));
    EXPECT_EQ(data_.readEndOffset(), bytes.size() - 1);
    EXPECT_TRUE(QFileInfo(folder_ + "taken.png").isDir());
}

TEST_F(JwwImages, SizesAndCountsBeyondTheData) {
    struct Row {
        const char* what;
        std::optional<int32_t> storedSize;
        std::optional<int64_t> claimedImages;
        qsizetype written; // bytes of the file, -1: none
        int32_t images;
    };
    const Row rows[] = {
        {"size beyond the end: what is there", 1000000, {}, 5, 1},
        {"negative size: nothing to copy", -5, {}, 0, 1},
        {"count beyond the data: the entries reached", 5, 0x7FFFFFFF, 5, 1},
        {"negative count: no list", 5, -1000, -1, 0},
    };
    for (const Row& row : rows) {
        JwwFixture f(700);
        f.images = {{"a.png", "12345", row.storedSize}};
        f.claimedImages = row.claimedImages;
        const QByteArray bytes = BuildJww(f);
        TJwwData d;
        d.BindImageFolder = folder_;
        d.BindImageExp = true;
        EXPECT_TRUE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.BindImageN, row.images) << row.what;
        EXPECT_EQ(QFile::exists(folder_ + "a.png"), row.written >= 0) << row.what;
        if (row.written >= 0) {
            EXPECT_EQ(QFileInfo(folder_ + "a.png").size(), row.written) << row.what;
        }
        QFile::remove(folder_ + "a.png");
    }
}

TEST_F(JwwImages, ExplodeAndDelete) {
    const QByteArray picture(300000, 'p');
    const QByteArray bytes = Drawing({{"photo.png.gz", testing::GzipBytes(picture)},
                                      {"SHOUT.JPG.GZ", testing::GzipBytes("jpeg")},
                                      {"plain.bmp", "bmp"},
                                      {"..\\up.gif.gz", testing::GzipBytes("gif")}});
    data_.BindImageExp = true;
    ASSERT_TRUE(data_.FileInBytes(bytes));
    data_.BindImageExplode();
    EXPECT_EQ(ReadAll(folder_ + "photo.png"), picture);
    EXPECT_EQ(ReadAll(folder_ + "SHOUT.JPG"), QByteArray("jpeg"));
    EXPECT_EQ(ReadAll(folder_ + "up.gif"), QByteArray("gif"));
    EXPECT_EQ(Entries(folder_).size(), 7);

    data_.BindImageDeleteGzFile();
    EXPECT_EQ(Entries(folder_), QStringList({"SHOUT.JPG", "photo.png", "plain.bmp", "up.gif"}));
    data_.BindImageDeleteNonGzFile();
    EXPECT_TRUE(Entries(folder_).isEmpty());
    EXPECT_EQ(Entries(root_.path()), QStringList({"img"}));
}

TEST_F(JwwImages, DamagedOrOversizedGzipLeavesNoFile) {
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray good = testing::GzipBytes("fine");
    struct Row {
        const char* what;
        QByteArray gz;
        int64_t limit;
        bool ok;
    };
    const Row rows[] = {
        {"intact", good, 1 << 20, true},
        {"bomb: 8 MiB of zeros, limit 1 MiB", testing::GzipBytes(zeros), 1 << 20, false},
        {"truncated stream", good.first(good.size() - 6), 1 << 20, false},
        {"not gzip at all", QByteArray("plain text, not compressed"), 1 << 20, false},
        {"empty file", QByteArray(), 1 << 20, false},
    };
    for (const Row& row : rows) {
        const QString source = folder_ + "x.gz";
        const QString target = folder_ + "x";
        WriteAll(source, row.gz);
        EXPECT_EQ(InflateGzipFile(source, target, row.limit), row.ok) << row.what;
        EXPECT_EQ(QFile::exists(target), row.ok) << row.what;
        QFile::remove(target);
    }
    EXPECT_FALSE(InflateGzipFile(folder_ + "missing.gz", folder_ + "missing", 1 << 20));
    EXPECT_FALSE(QFile::exists(folder_ + "missing"));
}

TEST_F(JwwImages, ExplodeIgnoresMissingFilesAndNamesWithoutStem) {
    data_.BindImage = {{"gone.png.gz", 10, false}, {".gz", 3, false}, {"\\.gz", 3, false}};
    data_.BindImageN = 3;
    WriteAll(folder_ + ".gz", testing::GzipBytes("x"));
    data_.BindImageExplode();
    EXPECT_EQ(Entries(folder_), QStringList({".gz"}));
}

// --- Image-reference texts -----------------------------------------------------------------

TEST(JwwImageText, ParseImageText) {
    struct Row {
        QString text;
        bool result;
        QString file;
        double w, h, drx, dry, drr, dan;
        int i1, i2, i3;
    };
    const Row rows[] = {
        // width and height only: a plain image fitted into its box
        {"^@BM%temp%a.png,100,50", true, "%temp%a.png", 100, 50, 0, 0, 1, 0, -1, -1, -1},
        // width only: the height takes the same value
        {"^@BM%temp%a.png,100", true, "%temp%a.png", 100, 100, 0, 0, 1, 0, -1, -1, -1},
        // placement values make the result false
        {"^@BM%temp%a.png,100,50,1,2,0.5,30", false, "%temp%a.png", 100, 50, 1, 2, 0.5, 30, -1, -1,
         -1},
        // only the first placement value
        {"^@BM%temp%a.png,100,50,7", false, "%temp%a.png", 100, 50, 7, 0, 1, 0, -1, -1, -1},
        // one integer given: the missing ones become 0
        {"^@BM c:\\p.bmp,1,2,3,4,5,6,9", false, " c:\\p.bmp", 1, 2, 3, 4, 5, 6, 9, 0, 0},
        // all three integers
        {"^@BMa.png,1,2,3,4,5,6,7,8,9", false, "a.png", 1, 2, 3, 4, 5, 6, 7, 8, 9},
        // a field that is no number gives 0
        {"^@BMa.png,abc,2", true, "a.png", 0, 2, 0, 0, 1, 0, -1, -1, -1},
        // no comma: only the defaults
        {"^@BMa.png", true, "", 0, 0, 0, 0, 1, 0, -1, -1, -1},
        // not an image text
        {"abc,1,2", true, "", 0, 0, 0, 0, 1, 0, -1, -1, -1},
        // empty file name
        {"^@BM,3,4", true, "", 3, 4, 0, 0, 1, 0, -1, -1, -1},
    };
    for (const Row& row : rows) {
        QString file = "junk";
        double w = -9, h = -9, drx = -9, dry = -9, drr = -9, dan = -9;
        int i1 = -9, i2 = -9, i3 = -9;
        const std::string what = row.text.toStdString();
        EXPECT_EQ(ParseImageText(row.text, file, w, h, drx, dry, drr, dan, i1, i2, i3), row.result)
            << what;
        EXPECT_EQ(file, row.file) << what;
        EXPECT_EQ(w, row.w) << what;
        EXPECT_EQ(h, row.h) << what;
        // What picking reads of it, without copying: the same name and box.
        QStringView name = u"junk";
        double bw = -9, bh = -9;
        ImageTextBox(row.text, name, bw, bh);
        EXPECT_EQ(name.toString(), row.file) << what;
        EXPECT_EQ(bw, row.w) << what;
        EXPECT_EQ(bh, row.h) << what;
        EXPECT_EQ(drx, row.drx) << what;
        EXPECT_EQ(dry, row.dry) << what;
        EXPECT_EQ(drr, row.drr) << what;
        EXPECT_EQ(dan, row.dan) << what;
        EXPECT_EQ(i1, row.i1) << what;
        EXPECT_EQ(i2, row.i2) << what;
        EXPECT_EQ(i3, row.i3) << what;
    }
}

} // namespace
} // namespace qelt
