/*
 * Writes a JWS figure: a 452-byte header, then the JWW entity list and block definitions at the
 * fixture's version. The header holds a 7-byte tag and 193 zeros, the version, the base point, 16
 * scales, dummy fields and extents.
 */
#include "support/JwsWriter.h"

namespace qelt::testing {

QByteArray BuildJws(const JwsFixture& f) {
    LeWriter w;
    w.raw("JwsData").zeros(193).i32(f.version).f64(f.baseX).f64(f.baseY);
    for (double s : f.scales)
        w.f64(s);
    for (int i = 1; i <= 6; ++i)
        w.i32(i); // dmy01 … dmy06
    for (int i = 11; i <= 16; ++i)
        w.f64(i);                    // dmy11 … dmy16
    w.f64(-1).f64(-2).f64(3).f64(4); // Mx1, My1, Mx2, My2
    JwObjectWriter objects(w, f.version);
    objects.strings = f.strings;
    objects.mainList(f.lists, f.claimedEntities);
    objects.blockDefs(f.lists.EntBlockDef, f.claimedBlockDefs);
    return w.bytes;
}

} // namespace qelt::testing
