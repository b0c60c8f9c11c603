// Images embedded in version-700 drawings: located in the file's bytes without writing
// anything, their plain file names, inflation with a size bound; and the image-reference
// texts.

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

// A drawing with one line and the given images; a scratch folder for inflated files.
class JwwImages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }

    QByteArray Drawing(const QList<JwwImageSpec>& images, JwwLayout* layout = nullptr) {
        JwwFixture f(700);
        testing::AddEntity(f.lists, testing::SampleLine(1));
        f.images = images;
        return BuildJww(f, layout);
    }

    // The bytes the reader says image i has in the file.
    QByteArray BytesOf(const TJwwData& d, const QByteArray& file, int i) {
        const TBindImageType& image = d.BindImage[i];
        if (image.offset < 0) return {};
        return file.mid(image.offset, image.length);
    }

    QTemporaryDir root_;
    TJwwData data_;
};

// Reading locates each image's bytes in the file and writes nothing anywhere.
TEST_F(JwwImages, LocatesEachImageAndReadsToTheEnd) {
    const QByteArray png("\x89PNG\r\n\x1a\n-picture-", 17);
    const QByteArray big(5000, 'x'); // more than one 2048-byte piece
    const QByteArray bytes = Drawing({{"a.png", png}, {"big.bmp", big}, {"", "ignored"}});
    const QStringList before = Entries(QDir::currentPath());
    data_.BindImageExr = true;
    ASSERT_TRUE(data_.FileInBytes(bytes));
    EXPECT_EQ(data_.readEndOffset(), bytes.size() - 7); // an image without name has no bytes
    ASSERT_EQ(data_.BindImageN, 3);
    EXPECT_EQ(data_.BindImage[0].Fname, QStringLiteral("a.png"));
    EXPECT_EQ(data_.BindImage[0].Fsize, png.size());
    EXPECT_FALSE(data_.BindImage[0].exf);
    EXPECT_EQ(BytesOf(data_, bytes, 0), png);
    EXPECT_EQ(BytesOf(data_, bytes, 1), big);
    EXPECT_EQ(data_.BindImage[2].offset, -1); // no name: no bytes of its own
    EXPECT_EQ(data_.EntLineN, 1);
    EXPECT_EQ(Entries(QDir::currentPath()), before);
}

TEST_F(JwwImages, ReadPastOrNotReadAtAll) {
    JwwLayout layout;
    const QByteArray bytes = Drawing({{"a.png", "12345"}, {"b.png", "678"}}, &layout);
    struct Row {
        const char* what;
        bool exr;
        qsizetype end;
        int32_t images;
    };
    const Row rows[] = {
        {"read past", true, bytes.size(), 2},
        {"not read: the list stays unread", false, layout.imagesStart, 0},
    };
    for (const Row& row : rows) {
        TJwwData d;
        d.BindImageExr = row.exr;
        EXPECT_TRUE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.readEndOffset(), row.end) << row.what;
        EXPECT_EQ(d.BindImageN, row.images) << row.what;
    }
}

// Stored names are Windows names; only their last component is used, and names that leave
// nothing usable give no file name.
TEST(JwwImageNames, NamesBecomePlainFileNames) {
    struct Row {
        QString stored;
        QString plain; // empty: none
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
    for (const Row& row : rows)
        EXPECT_EQ(TJwwData::BindImageFileName(row.stored), row.plain) << row.stored.toStdString();
}

TEST_F(JwwImages, SizesAndCountsBeyondTheData) {
    struct Row {
        const char* what;
        std::optional<int32_t> storedSize;
        std::optional<int64_t> claimedImages;
        qsizetype length; // bytes the file holds for the image, -1: no entry
        int32_t images;
    };
    const Row rows[] = {
        {"size beyond the end: what is there", 1000000, {}, 5, 1},
        {"negative size: nothing", -5, {}, 0, 1},
        {"count beyond the data: the entries reached", 5, 0x7FFFFFFF, 5, 1},
        {"negative count: no list", 5, -1000, -1, 0},
    };
    for (const Row& row : rows) {
        JwwFixture f(700);
        f.images = {{"a.png", "12345", row.storedSize}};
        f.claimedImages = row.claimedImages;
        const QByteArray bytes = BuildJww(f);
        TJwwData d;
        d.BindImageExr = true;
        EXPECT_TRUE(d.FileInBytes(bytes)) << row.what;
        EXPECT_EQ(d.BindImageN, row.images) << row.what;
        if (row.length < 0) continue;
        ASSERT_EQ(d.BindImageN, 1) << row.what;
        EXPECT_EQ(d.BindImage[0].length, row.length) << row.what;
        if (row.length > 0) {
            EXPECT_EQ(BytesOf(d, bytes, 0), QByteArray("12345")) << row.what;
        }
        EXPECT_LE(d.BindImage[0].offset + d.BindImage[0].length, bytes.size()) << row.what;
    }
}

TEST_F(JwwImages, DamagedOrOversizedGzipLeavesNoFile) {
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray good = testing::GzipBytes("fine");
    const QByteArray bomb = testing::GzipBytes(zeros);
    // The same bomb with a trailer claiming it holds nothing.
    const QByteArray liar = bomb.first(bomb.size() - 4) + QByteArray(4, '\0');
    struct Row {
        const char* what;
        QByteArray gz;
        int64_t limit;
        bool ok;
        bool tooLarge;
        int64_t writtenAtMost; // counting a partial file removed again
    };
    const Row rows[] = {
        {"intact", good, 1 << 20, true, false, 4},
        {"bomb: its trailer's 8 MiB pass the limit, nothing written", bomb, 1 << 20, false, false,
         0},
        {"bomb whose trailer lies: stopped at the limit", liar, 1 << 20, false, true, 1 << 20},
        {"bomb whose trailer lies, limit of a few bytes", liar, 3, false, true, 3},
        {"truncated stream", good.first(good.size() - 6), 1 << 20, false, false, 4},
        {"not gzip at all", QByteArray("plain text, not compressed"), 1 << 20, false, false, 0},
        {"empty", QByteArray(), 1 << 20, false, false, 0},
    };
    const QString target = root_.filePath("x");
    for (const Row& row : rows) {
        const InflateResult r = InflateGzipBytes(row.gz, target, row.limit);
        EXPECT_EQ(r.ok, row.ok) << row.what;
        EXPECT_EQ(r.tooLarge, row.tooLarge) << row.what;
        EXPECT_LE(r.written, row.writtenAtMost) << row.what;
        EXPECT_EQ(QFile::exists(target), row.ok) << row.what;
        if (row.ok) {
            EXPECT_EQ(ReadAll(target), QByteArray("fine")) << row.what;
        }
        QFile::remove(target);
    }
}

// The target is created, never replaced: a file or a link already there is left as it was.
TEST_F(JwwImages, InflatingNeverReplacesOrFollowsWhatIsThere) {
    const QString outside = root_.filePath("outside.txt");
    WriteAll(outside, "keep");
    const QString link = root_.filePath("a.png");
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_FALSE(InflateGzipBytes(testing::GzipBytes("image"), link, 1 << 20).ok);
    EXPECT_EQ(ReadAll(outside), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(InflateGzipBytes(testing::GzipBytes("image"), outside, 1 << 20).ok);
    EXPECT_EQ(ReadAll(outside), QByteArray("keep"));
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
