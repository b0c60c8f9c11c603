#pragma once
// Hostile drawings shared by the tests that open and draw whatever a file holds (tests/hostile)
// and by those of what is made of it (the DXF export): numbers that are no numbers, endless or
// absurdly large in every field of every kind of entity and insertion, degenerate arcs, strings
// full of line breaks and escape sequences, and block definitions that insert themselves or
// share one name.

#include "formats/JwObjectStream.h"
#include "formats/JwwTypes.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace qelt::testing::hostile {

// No number, the infinities, the largest finite numbers, and one close to zero.
std::span<const double> PoisonNumbers();

// Ordinary entities of each kind, whose numbers the poisoned fields replace.
TEntJwwLine BaseLine();
TEntJwwEnko BaseArc();
TEntJwwTen BasePoint();
TEntJwwMoji BaseText();
TEntJwwSolid BaseSolid(uint8_t style = 1); // a quadrilateral, or an arc solid above 100
TEntJwwSunpo BaseDimension();

// Adds one entity of some kind, one of its numbers replaced by v, to the drawing's lists or,
// when given, to the definition.
using Poisoner = std::function<void(JwEntityLists&, TEntJwwBlockDef*, double)>;
struct PoisonedField {
    const char* what;
    Poisoner add;
};
// Every number of every kind of entity worth poisoning.
std::vector<PoisonedField> PoisonedFields();

// Where the poisoned entities are placed: in the drawing, or in a definition inserted once with
// these scales and angle.
struct Placement {
    const char* what;
    bool inBlock;
    double sx, sy, rad;
};
std::span<const Placement> Placements();

// An ordinary line and one entity per field, each with the number v.
JwEntityLists PoisonedDrawing(std::span<const PoisonedField> fields, const Placement& p, double v);

// A drawing file: its name (whose extension tells its kind) and bytes.
struct PoisonedFile {
    QString name;
    QByteArray bytes;
};
// Small files of every kind, each holding many of the above at once.
std::vector<PoisonedFile> PoisonedDrawings();

} // namespace qelt::testing::hostile
