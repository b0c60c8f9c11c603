#pragma once
// Builds the bytes of DOS-version JWK figures from compact descriptions, for tests, bundled
// samples and fuzz seeds.

#include "JwcWriter.h"

#include <QByteArray>
#include <QList>
#include <map>

namespace qelt::fixtures {

QByteArray JwkIdText();

struct JwkFixture {
    QByteArray jwId = JwkIdText();
    QByteArray comment1, comment2;
    // Field texts replacing the generated ones of header block 2, by field index. The generated
    // block has the counts of the entity lists, origin 0, display scale 1, the pool's size and
    // scale 100.
    std::map<int, QByteArray> block2;

    QList<TEntJwcLine> lines;
    QList<JwcArcRecord> arcs;
    QList<TEntJwcTen> points;
    QList<JwcTextRecord> texts; // poolOffset is the stored 16-bit offset
    QByteArray pool;
};

QByteArray WriteJwk(const JwkFixture& f);

} // namespace qelt::fixtures
