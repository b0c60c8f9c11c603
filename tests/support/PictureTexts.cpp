/*
 * Makes the picture bytes and text entities that tests use to place pictures. SmallPicture encodes
 * an 8 × 6 image into memory through a QBuffer. PictureText builds the image-text string and
 * passes it to ImageText, which adds pen colour 2, size 3 and a box 10 wide.
 */
#include "support/PictureTexts.h"

#include <QBuffer>
#include <QImage>

namespace qelt::testing {

QByteArray SmallPicture(const char* format) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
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

TEntJwwMoji PictureText(double x, double y, const QString& name, double w, double h) {
    // For example, name "a.png", w 20 and h 15 give "^@BMa.png,20,15".
    return ImageText(x, y, QStringLiteral("^@BM") + name + QStringLiteral(",%1,%2").arg(w).arg(h));
}

} // namespace qelt::testing
