// The hostile drawings the DXF export is also checked against (tests/support/PoisonedDrawings.h):
// each opens through the viewer's pipeline and draws only finite numbers, at fit and at a deep
// zoom.

#include "hostile/HostileFixture.h"

#include "support/PoisonedDrawings.h"

namespace qelt {
namespace {

class PoisonedDrawingsTest : public testing::HostileFile {};

TEST_F(PoisonedDrawingsTest, EachOpensAndDraws) {
    for (const testing::hostile::PoisonedFile& d : testing::hostile::PoisonedDrawings()) {
        SCOPED_TRACE(d.name.toStdString());
        ASSERT_TRUE(Open(d.name, d.bytes));
        DrawEverywhere();
        if (HasFailure()) return; // one drawing tells
    }
}

} // namespace
} // namespace qelt
