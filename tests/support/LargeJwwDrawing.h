#pragma once
// A large generated JWW drawing for the benchmarks: lines, arcs, points, texts with Japanese
// strings, dimensions, solids and block insertions (a quarter of them nested, at four angles)
// over 200 block definitions. With the default size it is about 57 MB.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace qelt::testing {

inline constexpr int32_t kLargeJwwVersion = 700;
// Objects in one unit of the drawing's pattern.
inline constexpr int kLargeJwwObjectsPerUnit = 10 + 3 + 1 + 2 + 1 + 1 + 1;

// The bytes of a drawing of `units` repeats of the pattern (one block insertion each).
QByteArray GenerateLargeJww(int units = 36'000, int definitions = 200);

// The default drawing written once into a temporary folder, removed when the program ends.
struct LargeJwwFile {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0; // 0 when it could not be written

    LargeJwwFile();
};
const LargeJwwFile& TheLargeJwwFile();

} // namespace qelt::testing
