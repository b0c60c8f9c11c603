// The converter's desktop and batch uses: thumbnails as file managers ask for them, a batch on
// several cores, and the texts of drawings for searching.

#include "ConvertRunner.h"

#include "support/JwwWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

const QDir kSamples(QStringLiteral(QELT_BUNDLED_SAMPLES_DIR));

QString Sample(const char* name) {
    return kSamples.filePath(QString::fromUtf8(name));
}

TEST(ConvertThumbnail, PngWithinTheSizeWhateverTheName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* drawing;
        int size;
        const char* output;
    } cases[] = {
        {"floor-plan.jww", 256, "a.png"}, // landscape A3: as wide as asked
        {"elevation.jwc", 128, "b.png"},  // the DOS drawing
        {"kitchen.jws", 256, "c"},        // no extension: still a PNG
        {"chair.jwk", 64, "d.jpg"},       // a name of another format: still a PNG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const QString out = dir.filePath(QString::fromUtf8(c.output));
        // The thumbnailer's call: size, input, output.
        const Outcome o = Convert({"--no-outside-images", "--thumbnail", QString::number(c.size),
                                   Sample(c.drawing), out});
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
        QImageReader reader(out);
        EXPECT_EQ(reader.format(), "png");
        const QSize px = reader.size();
        EXPECT_EQ(std::max(px.width(), px.height()), c.size);
        EXPECT_GT(std::min(px.width(), px.height()), 0);
    }
}

// The bundled floor plan embeds an aerial photo: the thumbnailer's --no-outside-images must
// not drop it (it did, taking the unpacked photo for a picture from elsewhere).
TEST(ConvertThumbnail, EmbeddedPhotoStaysUnderNoOutsideImages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray thumbnails[2];
    for (const bool confined : {false, true}) {
        const QString out = dir.filePath(confined ? "confined.png" : "open.png");
        QStringList args{"--thumbnail", "256", Sample("floor-plan.jww"), out};
        if (confined) args.prepend("--no-outside-images");
        const Outcome o = Convert(args);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        QFile png(out);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly));
        thumbnails[confined] = png.readAll();
    }
    EXPECT_EQ(thumbnails[1], thumbnails[0]);
}

// A thumbnail does not look for a reference file: in a folder of thousands of files the search
// through the folder cost a thumbnail seconds. A conversion still looks.
TEST(ConvertThumbnail, NoSearchForAReferenceFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testing::JwwFixture f;
    f.header.pens[5].aPrtPenColor = 0x0000FF; // red on the black background
    TEntJwwMoji text = testing::SampleMoji(1, "%%name");
    text.att = TEntJwwAttr{};
    text.att.nPenColor = 5;
    text.start_x = -400;
    text.end_x = 400;
    text.degKakudo = 0;
    text.dSizeX = text.dSizeY = 100; // on A0
    testing::AddEntity(f.lists, text);
    const QString drawing = WriteFile(dir, "plan.jww", testing::BuildJww(f));
    const QString value = "WWWWWWWWWWWW";
    // The thumbnail with and without a reference file beside the drawing.
    QByteArray thumbnails[2];
    for (const bool withRef : {false, true}) {
        QFile::remove(dir.filePath("subst.dat"));
        if (withRef) WriteFile(dir, "subst.dat", "%%name\t" + value.toUtf8() + "\n");
        const QString out = dir.filePath("thumbnail.png");
        const Outcome o = Convert({"--thumbnail", "256", drawing, out});
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        thumbnails[withRef] = file.readAll();
    }
    EXPECT_EQ(thumbnails[1], thumbnails[0]);
    // The same drawing converted otherwise finds the file and shows the value.
    const Outcome texts = Convert({drawing, "--texts"});
    EXPECT_TRUE(texts.outText().contains(value)) << texts.outText().toStdString();
}

TEST(ConvertJobs, TwoJobsGiveExactlyWhatOneGives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList drawings;
    for (const QString& name : kSamples.entryList({"*.jw?"}, QDir::Files, QDir::Name))
        drawings << kSamples.filePath(name);
    ASSERT_GE(drawings.size(), 4);
    // A damaged drawing and a missing one between them: their messages and the worst status.
    drawings.insert(1, WriteFile(dir, "cut.jww", TruncatedJww()));
    drawings.insert(3, dir.filePath(QStringLiteral("missing.jww")));

    // The legend's "$M" shows the minute: both runs are held to one moment.
    QProcessEnvironment env = ConvertEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("86449620"));
    Outcome runs[2];
    for (int jobs : {1, 2}) {
        const QString folder = dir.filePath(QStringLiteral("j%1").arg(jobs));
        runs[jobs - 1] = Convert(drawings + QStringList{"-j", QString::number(jobs), "--summary",
                                                        "--info", "--texts", "-o", folder, "-f",
                                                        "png,svg", "--width", "300"},
                                 env);
    }
    EXPECT_EQ(runs[0].status, 2); // the missing drawing fails
    EXPECT_EQ(runs[1].status, runs[0].status);
    EXPECT_EQ(runs[1].out, runs[0].out);
    EXPECT_EQ(runs[1].err, runs[0].err);
    const QDir one(dir.filePath(QStringLiteral("j1"))), two(dir.filePath(QStringLiteral("j2")));
    const QStringList pictures = one.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(pictures.size(), 2 * (drawings.size() - 1)); // all but the missing one
    EXPECT_EQ(two.entryList(QDir::Files, QDir::Name), pictures);
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        QFile a(one.filePath(name)), b(two.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll());
    }
}

TEST(ConvertTexts, SourceDateEpochFixesTheMomentTextVariablesShow) {
    // 1972-09-27 13:47 UTC. A value that is no whole number, or out of range, leaves the clock.
    QProcessEnvironment env = ConvertEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    const struct {
        const char* epoch;
        bool fixed;
    } cases[] = {{"86449620", true}, {"86449620.5", false}, {"-1", false}, {"1e20", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(c.epoch));
        const Outcome o = Convert({"--texts", Sample("legend-texts.jww")}, env);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        QHash<QPair<double, double>, QString> at;
        for (const QByteArray& line : o.out.split('\n')) {
            const QJsonObject t = QJsonDocument::fromJson(line).object();
            at.insert({t[QStringLiteral("x")].toDouble(), t[QStringLiteral("y")].toDouble()},
                      t[QStringLiteral("text")].toString());
        }
        EXPECT_EQ(at.value({40, 74.4}) == QStringLiteral("1972/ 9/27"), c.fixed); // "$j"
        if (c.fixed) {
            EXPECT_EQ(at.value({138, 88.8}), QStringLiteral("13")); // "$H"
            EXPECT_EQ(at.value({138, 84}), QStringLiteral("47"));   // "$M"
        }
    }
}

TEST(ConvertTexts, TitleBlockOfTheBundledPlanWithItsVariablesFilled) {
    const QString plan = Sample("floor-plan.jww");
    const Outcome o = Convert({"--texts", plan});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    QList<QJsonObject> texts;
    for (const QByteArray& line : o.out.split('\n'))
        if (!line.isEmpty()) texts << QJsonDocument::fromJson(line).object();
    ASSERT_FALSE(texts.isEmpty());
    const struct {
        double x, y;
        int group;
        const char* text;
    } cases[] = {
        {106, -113, 2, "キューエルト邸　新築工事"}, // a plain text
        {106, -102, 2, "floor-plan.jww"},           // "%f": the file's name
        {176, -93.5, 2, "5 : 30"},                  // "$T": 19800 s of editing
        {167, -135, 0, "1/50"},                     // "%SS" in the plan's group
        {181, -135, 1, "1/200"},                    // "%SS" in the site plan's group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool found = false;
        for (const QJsonObject& t : texts) {
            if (t[QStringLiteral("x")].toDouble() != c.x ||
                t[QStringLiteral("y")].toDouble() != c.y)
                continue;
            found = true;
            EXPECT_EQ(t[QStringLiteral("text")].toString(), QString::fromUtf8(c.text));
            EXPECT_EQ(t[QStringLiteral("group")].toInt(), c.group);
            EXPECT_EQ(t[QStringLiteral("file")].toString(), plan);
            EXPECT_GT(t[QStringLiteral("height")].toDouble(), 0);
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace qelt::clitest
