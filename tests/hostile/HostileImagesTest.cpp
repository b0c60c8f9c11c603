// Embedded images of hostile drawings: names that try to leave the image folder, gzip bombs,
// and image texts with absurd boxes and crops. Opened, drawn and closed through the pipeline;
// the file system is checked around the image folder.

#include "hostile/HostileFixture.h"

#include "formats/GzipFile.h"
#include "render/Graph.h"
#include "support/GzipOfZeros.h"
#include "support/JwwWriter.h"
#include "support/PictureTexts.h"

#include <QFile>
#include <zlib.h>

namespace qelt {
namespace {

using namespace qelt::testing;

class HostileImages : public HostileFile {};

// Whatever the stored names, every embedded image is unpacked inside the image folder (under
// its last name component) or not at all, and only when an image text names it; nothing is
// written beside it or elsewhere, and the folder goes once the drawing is closed.
TEST_F(HostileImages, NamesNeverLeadOutOfTheImageFolder) {
    const QString absolute = "/etc/qelt-hostile-" + QString::number(qint64(getpid())) + ".png";
    const struct {
        QString stored;
        QString written; // in the folder once drawn; empty: none
    } rows[] = {
        {"../x.png", "x.png"},
        {absolute, absolute.mid(5)},
        {"a/../../b.png", "b.png"},
        {"..\\..\\c.png", "c.png"},
        {"C:\\Windows\\d.png", "d.png"},
        {"../e.png.gz", "e.png"}, // inflated; the packed bytes are not written
        {"a/../../f.png.gz", "f.png"},
        {"sub/../..", ""},
        {"..", ""},
        {"sub/", ""},
        {"../...gz", ""},                  // inflates to "..", which is not written
        {QString(300, u'n') + ".png", ""}, // longer than a file name may be
    };
    const QByteArray png = SmallPicture();
    JwwFixture f(700);
    // Image texts that reach out of the folder find nothing there.
    AddEntity(f.lists, ImageText(10, 10, "^@BM%temp%x.png,20,20"));
    AddEntity(f.lists, ImageText(40, 10, "^@BM%temp%../n.jww,20,20"));
    AddEntity(f.lists, ImageText(70, 10, "^@BM%temp%../../../../etc/passwd,20,20"));
    AddEntity(f.lists, ImageText(10, 40, "^@BM%temp%e.png,20,20"));
    AddEntity(f.lists, ImageText(40, 40, "^@BM%temp%..\\e.png,20,20"));
    QStringList written;
    double y = 70;
    for (const auto& row : rows) {
        const bool gz = row.stored.endsWith(".gz");
        f.images.append({row.stored, gz ? GzipBytes(png) : png});
        // Each picture is named as it was stored, folders and all.
        const QString named = gz ? row.stored.chopped(3) : row.stored;
        AddEntity(f.lists, ImageText(10, y += 30, "^@BM%temp%" + named + ",20,20"));
        if (!row.written.isEmpty()) written << row.written;
    }

    ASSERT_TRUE(Open("n.jww", BuildJww(f)));
    EXPECT_TRUE(doc_->ReadComplete());
    EXPECT_EQ(TreeBelow(root_.path()), QStringList({"img", "n.jww"})); // opening wrote nothing
    DrawEverywhere();
    folder_ = doc_->ImageFolder();
    const QString sub = "img/" + ImageFolderName();
    QStringList expected{"img", sub, "n.jww"};
    for (const QString& name : written)
        expected << sub + "/" + name;
    expected.sort();
    EXPECT_EQ(TreeBelow(root_.path()), expected);
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_EQ(QFile(folder_ + "e.png").size(), png.size());
    EXPECT_GT(Edf(0), kDrawDot); // x.png drawn from the folder
    EXPECT_EQ(Edf(1), kDrawNothing);
    EXPECT_EQ(Edf(2), kDrawNothing);
    EXPECT_GT(Edf(3), kDrawDot);

    doc_.reset();
    EXPECT_EQ(TreeBelow(root_.path()), QStringList({"img", "n.jww"}));
}

// Without outside pictures a drawing reaches only its own folder, however its names and the
// links beside it lead; the pictures it embeds always show, though they are unpacked elsewhere.
TEST_F(HostileImages, WithoutOutsidePicturesOnlyTheDrawingsFolderAndItsEmbeddedOnes) {
    const QByteArray png = SmallPicture();
    const QString plan = root_.filePath("plan") + "/";
    const QString secret = root_.filePath("secret.png");
    ASSERT_TRUE(QDir().mkpath(plan + "sub"));
    for (const QString& path : {secret, plan + "beside.png", plan + "sub/pic.png"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    ASSERT_TRUE(QFile::link(secret, plan + "out.png"));
    ASSERT_TRUE(QFile::link(root_.path(), plan + "up"));
    ASSERT_TRUE(QFile::link(plan + "beside.png", plan + "in.png"));
    const struct {
        QString stored;
        bool confined; // drawn without outside pictures (all are drawn with them)
    } rows[] = {
        {"%temp%e.png", true},     // embedded
        {"beside.png", true},      // beside the drawing
        {"sub\\pic.png", true},    // in a sub-folder, Jw_cad's delimiter
        {"in.png", true},          // a link that stays in the folder
        {"out.png", false},        // a link that leads out
        {"up/secret.png", false},  // a folder link that leads out
        {"../secret.png", false},  // ".."
        {"..\\secret.png", false}, // ... with Jw_cad's delimiter
        {secret, false},           // an absolute name
    };
    JwwFixture f(700);
    f.images.append({"e.png", png});
    double x = 0;
    for (const auto& row : rows)
        AddEntity(f.lists, ImageText(x += 30, 10, "^@BM" + row.stored + ",20,20"));
    const QByteArray bytes = BuildJww(f);
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outside pictures allowed" : "only the drawing's folder");
        doc_->State().OutsideImages = outside;
        ASSERT_TRUE(Open("plan/n.jww", bytes));
        DrawEverywhere();
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const bool drawn = outside || rows[i].confined;
            EXPECT_EQ(Edf(i) > kDrawDot, drawn) << rows[i].stored.toStdString();
        }
    }
}

// A gzip image inflating to more than 256 MiB, in a drawing large enough for its budget to
// allow that much, its trailer hiding its size: inflation stops at the bound, the partial file
// is removed, and the drawing still draws its other pictures.
TEST_F(HostileImages, GzipBombStopsAt256MiBAndLeavesNoPartialFile) {
    JwwFixture f(700);
    f.images.append({"bomb.png.gz",
                     GzipOfZeros(kMaxInflatedImageBytes + (1 << 20), GzipTrailer::ClaimsNothing)});
    f.images.append({"fine.png.gz", GzipBytes(SmallPicture())});
    // 64 times this is more than the bomb's bound, so the bound is what stops it.
    f.images.append({"ballast.bin", QByteArray(5 << 20, 'b')});
    AddEntity(f.lists, ImageText(10, 10, "^@BM%temp%bomb.png,20,20"));
    AddEntity(f.lists, ImageText(40, 10, "^@BM%temp%fine.png,20,20"));
    ASSERT_TRUE(Open("bomb.jww", BuildJww(f)));
    ASSERT_GT(doc_->Pictures().Budget(), kMaxInflatedImageBytes + (1 << 20));
    DrawEverywhere();
    folder_ = doc_->ImageFolder();
    EXPECT_EQ(TreeBelow(folder_), QStringList({"fine.png"}));
    EXPECT_EQ(Edf(0), kDrawNothing);
    EXPECT_GT(Edf(1), kDrawDot);
    EXPECT_LE(doc_->Pictures().BytesWritten(), kMaxInflatedImageBytes + SmallPicture().size());
    doc_.reset();
    EXPECT_TRUE(TreeBelow(top_).isEmpty());
}

// Four pictures of 255 MiB each, packed into a drawing of about a megabyte, once wrote a
// gibibyte on opening. Drawn, they write at most 64 times the drawing's size in all, and none
// of them stays: each one is past what the drawing may write. Their trailers hide their size,
// so that each must be stopped while it inflates (an honest one is refused before).
TEST_F(HostileImages, ManyBombsStayWithinTheDrawingsBudget) {
    const QByteArray bomb = GzipOfZeros(int64_t(255) << 20, GzipTrailer::ClaimsNothing);
    JwwFixture f(700);
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("bomb%1.bmp").arg(i);
        f.images.append({name + ".gz", bomb});
        AddEntity(f.lists, ImageText(10 + 30 * i, 10, "^@BM%temp%" + name + ",20,20"));
    }
    const QByteArray bytes = BuildJww(f);
    ASSERT_TRUE(Open("bombs.jww", bytes));
    EXPECT_EQ(TreeBelow(top_), QStringList());
    DrawEverywhere();
    EXPECT_LE(doc_->Pictures().BytesWritten(), 64 * int64_t(bytes.size()));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Edf(i), kDrawNothing) << i;
    const QString folder = doc_->ImageFolder();
    EXPECT_TRUE(folder.isEmpty() || TreeBelow(folder).isEmpty());
    doc_.reset();
    EXPECT_TRUE(TreeBelow(top_).isEmpty());
}

// Image texts with boxes and crops that are no numbers, endless or vast draw nothing unbounded.
TEST_F(HostileImages, AbsurdBoxesAndCropsOfAnImage) {
    const char* const rows[] = {
        "nan,20",
        "20,inf",
        "1e300,1e300",
        "-1e300,20",
        "1e-300,1e-300",
        "20,20,nan,0,1,0",
        "20,20,0,0,inf,0",
        "20,20,0,0,1e300,0",
        "20,20,0,0,1e-300,0",
        "20,20,0,0,1,nan",
        "20,20,0,0,1,1e300",
        "20,20,-1e300,1e300,1,45",
        "20,20,0,0,0,0",
        "20,20,0,0,-1,0",
    };
    JwwFixture f(700);
    f.images.append({"p.png", SmallPicture()});
    double y = 0;
    for (const char* row : rows)
        AddEntity(f.lists, ImageText(20, y += 15, QString("^@BM%temp%p.png,") + row));
    ASSERT_TRUE(Open("crop.jww", BuildJww(f)));
    for (double zoom : {1.0, 1e6, 1e-6}) {
        SCOPED_TRACE(zoom);
        DrawEverywhereAt(20, 50, zoom);
    }
}

// --- Pictures whose bytes lie about what they are ------------------------------------------

// A PNG whose header claims width × height pixels (with a valid checksum), over the few pixels
// of SmallPicture().
QByteArray PngClaiming(quint32 width, quint32 height) {
    QByteArray png = SmallPicture();
    const auto put = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put(16, width); // the header chunk's data starts after the signature, length and type
    put(20, height);
    const auto* type = reinterpret_cast<const Bytef*>(png.constData() + 12);
    put(29, quint32(crc32(0, type, 4 + 13)));
    return png;
}

class HostilePictures : public HostileFile {};

// A header claiming 60000 × 60000 pixels (14 GB decoded) gets no such allocation, and a
// picture under another kind's name is not handed to the decoder its bytes ask for: neither is
// drawn, at any zoom, and the honest picture beside them still is.
TEST_F(HostilePictures, HeadersThatLieAndNamesOfAnotherKind) {
    const struct {
        QString name;
        QByteArray bytes;
        bool drawn;
    } rows[] = {
        {"vast.png", PngClaiming(60000, 60000), false},
        {"vast.png.gz", GzipBytes(PngClaiming(60000, 60000)), false},
        {"png.bmp", SmallPicture(), false},
        {"bmp.png", SmallPicture("BMP"), false},
        {"png.jpg", SmallPicture(), false},
        {"fine.png", SmallPicture(), true},
    };
    JwwFixture f(700);
    double x = 0;
    for (const auto& row : rows) {
        f.images.append({row.name, row.bytes});
        QString shown = row.name;
        shown.remove(".gz");
        AddEntity(f.lists, ImageText(x += 30, 10, "^@BM%temp%" + shown + ",20,20"));
    }
    ASSERT_TRUE(Open("lies.jww", BuildJww(f)));
    for (double zoom : {1.0, 50.0}) {
        SCOPED_TRACE(zoom);
        DrawEverywhereAt(45, 20, zoom);
        size_t fine = 0;
        for (const rec::Image& image : DrawRecorded().all<rec::Image>()) {
            EXPECT_EQ(image.imageSize, QSize(8, 6)); // only ever the honest picture
            ++fine;
        }
        EXPECT_EQ(fine, 1u);
    }
}

} // namespace
} // namespace qelt
