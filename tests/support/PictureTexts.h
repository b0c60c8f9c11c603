#pragma once
// Pictures in test drawings: a small PNG to embed or place beside a drawing, and the image texts
// ("^@BM" followed by the picture's name and its box) that place a picture.

#include "formats/JwwTypes.h"

#include <QByteArray>
#include <QString>

namespace qelt::testing {

// An 8 × 6 dark green picture in the format Qt names `format` ("PNG", "BMP", …).
QByteArray SmallPicture(const char* format = "PNG");

// A text entity at (x, y) holding s as it is (an image text when s starts with "^@BM").
TEntJwwMoji ImageText(double x, double y, const QString& s);

// The image text of the picture `name` ("%temp%NAME" for one embedded in the drawing) in a box
// of w × h mm at (x, y).
TEntJwwMoji PictureText(double x, double y, const QString& name, double w = 20, double h = 20);

} // namespace qelt::testing
