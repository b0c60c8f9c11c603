/*
 * Writes a JWK figure with the shared JWC helpers. It writes the identification block and one
 * header text block of counts and settings. Then come lines, arcs, points and texts, with the
 * string pool last.
 */
#include "JwkWriter.h"

namespace qelt::fixtures {

QByteArray JwkIdText() {
    return "jw_cad(c)sym" + QByteArray(27, '.');
}

QByteArray WriteJwk(const JwkFixture& f) {
    QByteArray out = JwcIdBlock(f.jwId, f.comment1, f.comment2);
    // Unlike JWC, points come before texts, both in these counts and in the records. Field 7 is
    // the pool size.
    const QList<QByteArray> fields{QByteArray::number(f.lines.size()),
                                   QByteArray::number(f.arcs.size()),
                                   QByteArray::number(f.points.size()),
                                   QByteArray::number(f.texts.size()),
                                   "0.000000",
                                   "0.000000",
                                   "1.000000",
                                   QByteArray::number(f.pool.size()),
                                   "100"};
    out += JwcTextBlock(fields, f.block2);
    for (const TEntJwcLine& e : f.lines)
        AppendJwcLine(out, e);
    for (const JwcArcRecord& e : f.arcs)
        AppendJwcArc(out, e);
    for (const TEntJwcTen& e : f.points)
        AppendJwcTen(out, e);
    for (const JwcTextRecord& e : f.texts)
        AppendJwcText(out, e, uint16_t(e.poolOffset), 0);
    out += f.pool;
    return out;
}

} // namespace qelt::fixtures
