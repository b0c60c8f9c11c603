// The catalogue of hostile drawings shared with the window test: each opens (or fails its
// kind's check, as its entry says) and draws through the model, fitted and at a deep zoom.

#include "hostile/HostileFixture.h"

#include "support/HostileDrawings.h"

namespace qelt {
namespace {

using namespace qelt::testing;

class HostileCatalogue : public HostileFile {};

TEST_F(HostileCatalogue, EveryDrawingOpensAsItsEntrySaysAndDraws) {
    for (const HostileDrawing& d : HostileDrawings()) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(Open(d.fileName, d.bytes), d.opens);
        if (d.opens) DrawEverywhere();
    }
}

} // namespace
} // namespace qelt
