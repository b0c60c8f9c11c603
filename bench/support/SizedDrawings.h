#pragma once
// The benchmarks' inputs: generated drawings of every file kind at a given number of elements,
// written once per program into a temporary folder, and the real drawings of Jw_cad users when
// their folder is there.
//
// Every generated drawing is made of units of 20 elements scattered over an A1 sheet, each unit
// a small room: JWW drawings and JWS figures hold 11 lines (solid, dashed and chain), 3 arcs (a
// door swing, a circle, a tilted ellipse arc), a point, 2 texts with Japanese strings (some
// turned, some vertical), a dimension, a solid (half of them in a colour of their own) and a block
// insertion at one of four angles, over 40 block definitions of which every fourth holds a text
// and another definition. JWC drawings and JWK figures, whose formats have neither dimensions,
// solids nor blocks, hold 13 lines, 4 arcs, a point and 2 texts per unit. Elements keep their
// size on paper whatever their number, so a larger drawing is a denser one.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qelt::bench {

enum class Kind { Jww, Jws, Jwc, Jwk };
inline constexpr Kind kAllKinds[] = {Kind::Jww, Kind::Jws, Kind::Jwc, Kind::Jwk};
inline constexpr int kSizes[] = {10'000, 100'000, 1'000'000};
inline constexpr int kElementsPerUnit = 20;

const char* KindName(Kind k); // "JWW" …

struct GeneratedDrawing {
    Kind kind;
    int elements = 0; // as written in the file
    QString path;
    qint64 bytes = 0;
};

// The drawing of this kind and size, generated on first use.
const GeneratedDrawing& Generated(Kind kind, int elements);

// The real drawings: one group per folder of the samples (jww, jws, jwc, jwk), each file with its
// size. Empty, with a note printed once, when the folder is absent.
struct SampleGroup {
    QString name; // "jww" …
    QStringList paths;
    qint64 bytes = 0;
};
const std::vector<SampleGroup>& Samples();

} // namespace qelt::bench
