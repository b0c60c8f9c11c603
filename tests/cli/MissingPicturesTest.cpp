// Pictures of a drawing that cannot be shown are named on standard error, one line each, by
// their file name in plain text; the picture is still written.

#include "ConvertRunner.h"

#include "support/JwwWriter.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace qelt::clitest {
namespace {

QByteArray Png() {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// An image text: the picture's name and its box of 20 × 20 mm at (x, 0).
TEntJwwMoji PictureText(double x, const QString& name) {
    TEntJwwMoji m;
    m.att.nPenColor = 2;
    m.start_x = x;
    m.end_x = x + 10;
    m.nMojiShu = 3;
    m.dSizeX = 3;
    m.dSizeY = 3;
    m.str = QStringLiteral("^@BM") + name + QStringLiteral(",20,20");
    return m;
}

TEST(ConvertMissingPictures, EachIsNamedOnceOnStandardError) {
    testing::JwwFixture f(700);
    f.images = {{QStringLiteral("fine.png"), Png()}, {QStringLiteral("png-inside.bmp"), Png()}};
    const QStringList texts = {
        QStringLiteral("%temp%fine.png"),
        QStringLiteral("%temp%png-inside.bmp"),     // a PNG under a BMP name: refused
        QStringLiteral("pictures\\gone.png"),       // not there
        QStringLiteral("gone\x1b]0;title\x07.jpg"), // control characters in the name
        QStringLiteral("pictures\\gone.png"),       // the same again
        QStringLiteral("notes.txt"),                // no picture's kind
    };
    double x = -100;
    for (const QString& text : texts)
        testing::AddEntity(f.lists, PictureText(x += 30, text));
    QTemporaryDir dir;
    const QString drawing = WriteFile(dir, "plan.jww", testing::BuildJww(f));
    const Outcome o = Convert({drawing, "-o", dir.filePath("plan.png")});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QStringList reported; // the converter's own lines, not the decoders' warnings
    for (const QString& line : o.err.split(u'\n'))
        if (line.startsWith(QStringLiteral("qelt-convert: "))) reported << line;
    const QString prefix = QStringLiteral("qelt-convert: ") + drawing + ": picture not shown: ";
    EXPECT_EQ(reported, QStringList({prefix + "png-inside.bmp", prefix + "gone.png",
                                     prefix + "gone]0;title.jpg", prefix + "notes.txt"}));
}

} // namespace
} // namespace qelt::clitest
