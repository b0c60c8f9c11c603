// kitchen.jws: a figure of a straight kitchen unit, 2550 wide, drawn at 1:50 — counter, sink
// with a filled bowl, a three-burner hob as a block of burner blocks, the range hood dashed, a
// dimension and labels in full- and half-width characters.

#include "samples/BundledSamples.h"
#include "samples/Sketch.h"
#include "support/JwsWriter.h"

#include <utility>

namespace qelt::samples {
namespace {

constexpr double kScale = 50;
enum Block : uint32_t { kBurner = 1, kHob };

} // namespace

QByteArray KitchenJws() {
    testing::JwsFixture f;
    f.version = 700;
    f.scales.fill(kScale);

    Sketch burner;
    burner.pen(2);
    burner.circle(0, 0, 3);
    burner.circle(0, 0, 1.2);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        burner.line(1.4 * dx, 1.4 * dy, 2.6 * dx, 2.6 * dy);
    AddDefinition(f.lists, kBurner, QStringLiteral("バーナー"), burner);

    Sketch hob; // three burners, the small one at the back turned by 45°
    hob.pen(2);
    hob.rect(0, 0, 18, 11);
    hob.insert(kBurner, 4.5, 4);
    hob.insert(kBurner, 13.5, 4);
    hob.insert(kBurner, 9, 8, 45, 0.6, 0.6);
    AddDefinition(f.lists, kHob, QStringLiteral("3口コンロ"), hob);

    Sketch s;
    s.pen(2, 1, 35);
    s.rect(0, 0, 51, 13);
    s.pen(2);
    s.line(0, 12, 51, 12);
    s.solidRect(7.5, 3, 20.5, 10, ColorRef(210, 225, 235)); // sink bowl
    s.roundedRect(7, 2.5, 21, 10.5, 1.5);
    s.circle(14, 6.5, 0.9);
    s.line(14, 10.5, 14, 11.6);
    s.marker(14, 11.6, 7, 0, 0.5); // faucet
    s.insert(kHob, 30, 1);
    s.pen(1, 2);
    s.rect(29, 4, 50, 13); // range hood above
    s.pen(2);
    s.text(10.5, 0.6, QStringLiteral("シンク"), TextStyle{2, 0, 0, 1});
    s.text(35, -3.2, QStringLiteral("ｺﾝﾛ(IH)"), TextStyle{2, 0, 0, 1});
    s.text(30, 11.2, QStringLiteral("レンジフード"), TextStyle{1.8, 0, 0, 1});
    s.pen(1);
    s.dimension({0, 0}, {51, 0}, -6, kScale);
    s.dimension({51, 0}, {51, 13}, -5, kScale);
    s.addTo(f.lists);
    return testing::BuildJws(f);
}

} // namespace qelt::samples
