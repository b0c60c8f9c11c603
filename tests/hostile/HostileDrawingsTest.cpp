// The hostile drawings the DXF export is also checked against (tests/support/HostileDrawings.h):
// each opens through the viewer's pipeline and draws only finite numbers, at fit and at a deep
// zoom.

#include "hostile/HostileFixture.h"

#include "support/HostileDrawings.h"

namespace qelt {
namespace {

class HostileDrawings : public testing::HostileFile {};

TEST_F(HostileDrawings, EachOpensAndDraws) {
    for (const testing::hostile::HostileDrawing& d : testing::hostile::HostileDrawings()) {
        SCOPED_TRACE(d.name.toStdString());
        ASSERT_TRUE(Open(d.name, d.bytes));
        DrawEverywhere();
        if (HasFailure()) return; // one drawing tells
    }
}

} // namespace
} // namespace qelt
