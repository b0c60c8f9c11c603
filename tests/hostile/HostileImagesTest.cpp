// Embedded images of hostile drawings: names that try to leave the image folder, a gzip bomb,
// and image texts with absurd boxes and crops. Opened, drawn and closed through the pipeline;
// the file system is checked around the image folder.

#include "hostile/HostileFixture.h"

#include "formats/GzipFile.h"
#include "render/Graph.h"
#include "support/JwwWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <zlib.h>

namespace qelt {
namespace {

using namespace qelt::testing;

QByteArray PngBytes() {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A gzip stream of `size` zero bytes, compressed a mebibyte at a time.
QByteArray GzipOfZeros(int64_t size) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY),
              Z_OK);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char chunk[1 << 16];
    for (int64_t left = size;;) {
        const int64_t n = std::min<int64_t>(left, zeros.size());
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = static_cast<uInt>(n);
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk);
            zs.avail_out = sizeof chunk;
            rc = deflate(&zs, flush);
            out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&zs);
    return out;
}

TEntJwwMoji ImageText(double x, double y, const QString& s) {
    TEntJwwMoji m;
    m.att.nPenColor = 2;
    m.start_x = x;
    m.start_y = y;
    m.end_x = x + 10;
    m.end_y = y;
    m.nMojiShu = 3;
    m.dSizeX = 3;
    m.dSizeY = 3;
    m.str = s;
    return m;
}

class HostileImages : public HostileFile {};

// Whatever the stored names, every embedded image lands inside the image folder (under its
// last name component) or is not written; nothing is written beside it or elsewhere, and the
// folder is empty again once the drawing is closed.
TEST_F(HostileImages, NamesNeverLeadOutOfTheImageFolder) {
    const QString absolute = "/etc/qelt-hostile-" + QString::number(qint64(getpid())) + ".png";
    const struct {
        QString stored;
        QString written; // in the folder; empty: none
    } rows[] = {
        {"../x.png", "x.png"},
        {absolute, absolute.mid(5)},
        {"a/../../b.png", "b.png"},
        {"..\\..\\c.png", "c.png"},
        {"C:\\Windows\\d.png", "d.png"},
        {"../e.png.gz", "e.png.gz"}, // and e.png inflated beside it
        {"a/../../f.png.gz", "f.png.gz"},
        {"sub/../..", ""},
        {"..", ""},
        {"sub/", ""},
        {"../...gz", "...gz"},             // inflates to "..", which is not written
        {QString(300, u'n') + ".png", ""}, // longer than a file name may be
    };
    const QByteArray png = PngBytes();
    JwwFixture f(700);
    QStringList written; // in the document's image folder
    for (const auto& row : rows) {
        const bool gz = row.stored.endsWith(".gz");
        f.images.append({row.stored, gz ? GzipBytes(png) : png});
        if (row.written.isEmpty()) continue;
        written << row.written;
        if (gz && row.written != "...gz") written << row.written.chopped(3);
    }
    // Image texts that reach out of the folder find nothing there.
    AddEntity(f.lists, ImageText(10, 10, "^@BM%temp%x.png,20,20"));
    AddEntity(f.lists, ImageText(40, 10, "^@BM%temp%../n.jww,20,20"));
    AddEntity(f.lists, ImageText(70, 10, "^@BM%temp%../../../../etc/passwd,20,20"));
    AddEntity(f.lists, ImageText(10, 40, "^@BM%temp%e.png,20,20"));
    AddEntity(f.lists, ImageText(40, 40, "^@BM%temp%..\\e.png,20,20"));

    ASSERT_TRUE(Open("n.jww", BuildJww(f)));
    EXPECT_TRUE(doc_->ReadComplete());
    const QString sub = "img/" + ImageFolderName();
    QStringList expected{"img", sub, "n.jww"};
    for (const QString& name : written)
        expected << sub + "/" + name;
    expected.sort();
    EXPECT_EQ(TreeBelow(root_.path()), expected);
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_EQ(QFile(folder_ + "e.png").size(), png.size());
    DrawEverywhere();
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
    const QByteArray png = PngBytes();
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

// A gzip image inflating to more than 256 MiB: inflation stops at the bound, the partial file
// is removed, the drawing still opens and draws, and closing it removes the compressed file.
TEST_F(HostileImages, GzipBombStopsAt256MiBAndLeavesNoPartialFile) {
    JwwFixture f(700);
    f.images.append({"bomb.png.gz", GzipOfZeros(kMaxInflatedImageBytes + (1 << 20))});
    f.images.append({"fine.png.gz", GzipBytes(PngBytes())});
    AddEntity(f.lists, ImageText(10, 10, "^@BM%temp%bomb.png,20,20"));
    AddEntity(f.lists, ImageText(40, 10, "^@BM%temp%fine.png,20,20"));
    ASSERT_TRUE(Open("bomb.jww", BuildJww(f)));
    EXPECT_EQ(TreeBelow(folder_), QStringList({"bomb.png.gz", "fine.png", "fine.png.gz"}));
    DrawEverywhere();
    EXPECT_EQ(Edf(0), kDrawNothing);
    EXPECT_GT(Edf(1), kDrawDot);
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
    f.images.append({"p.png", PngBytes()});
    double y = 0;
    for (const char* row : rows)
        AddEntity(f.lists, ImageText(20, y += 15, QString("^@BM%temp%p.png,") + row));
    ASSERT_TRUE(Open("crop.jww", BuildJww(f)));
    for (double zoom : {1.0, 1e6, 1e-6}) {
        SCOPED_TRACE(zoom);
        DrawEverywhereAt(20, 50, zoom);
    }
}

} // namespace
} // namespace qelt
