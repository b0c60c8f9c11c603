// The DOS version's files: elevation.jwc, the south elevation of the sample house at 1:50 on
// A4 (walls, roof, windows, a round vent, shrubs as flattened arcs, level marks, horizontal and
// vertical texts, points and temporary points, a reference-only and a hidden layer group), and
// chair.jwk, a dining chair figure drawn at full size with the scale 1:20.

#include "samples/BundledSamples.h"
#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "util/TextUtils.h"

#include <QList>
#include <QPointF>
#include <cmath>

namespace qelt::samples {
namespace {

using fixtures::JwcArcRecord;
using fixtures::JwcTextRecord;

// Text types 1–10 of the DOS version (pen, width, height, gap in 0.1 mm).
constexpr TEntJwcMojiType kMojiTypes[11] = {
    {0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 5},    {2, 30, 30, 5},
    {2, 40, 40, 5},  {3, 50, 50, 10}, {3, 60, 60, 10},   {4, 70, 70, 10},
    {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10},
};
constexpr uint8_t kVerticalText = 0x20;

constexpr uint8_t Lay(int group, int layer) {
    return uint8_t(group << 4 | layer);
}

// Entities of a DOS file in file units (`unit` millimetres each) with their string pool. Texts
// are as long as their type makes them on paper, times textScale (a figure is drawn full size).
class DosSketch {
public:
    explicit DosSketch(double unit, double textScale = 1) : unit_(unit), textScale_(textScale) {}

    void pen(int color, int type, int group, int layer) {
        col_ = uint8_t(color);
        typ_ = uint8_t(type);
        lay_ = Lay(group, layer);
    }
    void line(double x1, double y1, double x2, double y2) {
        lines.append(TEntJwcLine{f(x1), f(y1), f(x2), f(y2), typ_, col_, lay_, 0, 0, 0});
    }
    void rect(double x1, double y1, double x2, double y2) {
        line(x1, y1, x2, y1);
        line(x2, y1, x2, y2);
        line(x2, y2, x1, y2);
        line(x1, y2, x1, y1);
    }
    // Start and end angles in degrees, counter-clockwise; equal angles make a whole ellipse.
    void arc(double cx, double cy, double r, double startDeg, double endDeg, double flatness = 1,
             double tiltDeg = 0) {
        const auto fixed = [](double deg) { return int32_t(std::lround(deg * 65536)); };
        arcs.append(JwcArcRecord{f(cx), f(cy), f(r), uint16_t(std::lround(flatness * 10000)),
                                 fixed(startDeg), fixed(endDeg), fixed(tiltDeg), typ_, col_, lay_,
                                 0, 0, 0});
    }
    void point(double x, double y) { points.append(TEntJwcTen{f(x), f(y), lay_, col_, 0, 0}); }
    // A text of type `type` from (x, y); its base line runs along x, or down for a vertical one.
    void text(double x, double y, const QString& s, int type, bool vertical = false) {
        const TEntJwcMojiType& t = kMojiTypes[type];
        const double length = AnsiTextWidth(s, t.width * 0.1, t.dist * 0.1) * textScale_;
        const double x2 = vertical ? x : x + length, y2 = vertical ? y - length : y;
        texts.append(JwcTextRecord{f(x), f(y), f(x2), f(y2), int32_t(pool.size()), uint8_t(type),
                                   lay_, uint8_t(vertical ? kVerticalText : 0), 0});
        pool += TextToAnsiBytes(s);
        pool += '\0';
    }

    QList<TEntJwcLine> lines;
    QList<JwcArcRecord> arcs;
    QList<JwcTextRecord> texts;
    QList<TEntJwcTen> points;
    QByteArray pool;

private:
    float f(double mm) const { return float(mm / unit_); }

    double unit_, textScale_;
    uint8_t col_ = 2, typ_ = 1, lay_ = 0;
};

QByteArray Name(const char* utf8) {
    return TextToAnsiBytes(QString::fromUtf8(utf8));
}

// --- elevation.jwc ------------------------------------------------------------------------------

constexpr int kA4 = 4;
constexpr double kA4Long = 297, kDrawWidth = 518;
constexpr double kGround = 48, kLeft = 75.2, kRight = 220.8; // the house, 1:50
constexpr double kFloor = kGround + 10, kEaves = kGround + 58, kRidge = kEaves + 26.6;

void DrawHouse(DosSketch& s) {
    s.pen(2, 1, 0, 0);
    s.line(25, kGround, 272, kGround);
    s.pen(5, 1, 0, 0);
    s.rect(kLeft, kGround, kRight, kEaves);
    s.pen(3, 1, 0, 0);
    s.line(kLeft, kFloor - 2, kRight, kFloor - 2); // top of the foundation
    // Roof seen from the eaves side: fascia, ridge and the seams of the metal roofing.
    s.pen(5, 1, 0, 0);
    s.rect(kLeft - 12, kEaves, kRight + 12, kEaves + 2.5);
    s.line(kLeft - 12, kEaves + 2.5, kLeft - 8, kRidge);
    s.line(kRight + 12, kEaves + 2.5, kRight + 8, kRidge);
    s.line(kLeft - 8, kRidge, kRight + 8, kRidge);
    s.pen(1, 1, 0, 0);
    for (double x = kLeft - 4; x < kRight + 8; x += 9.1)
        s.line(x, kEaves + 2.5, x, kRidge);
    // Windows: the living room's full-height one with two sashes, the bedroom's above a sill.
    s.pen(2, 1, 0, 1);
    const double w1 = kLeft + 9.1, w2 = w1 + 54.6;
    s.rect(w1, kFloor, w2, kFloor + 40);
    s.line((w1 + w2) / 2, kFloor, (w1 + w2) / 2, kFloor + 40);
    s.pen(6, 1, 0, 1);
    s.rect(w1 + 1, kFloor + 1, (w1 + w2) / 2 + 1, kFloor + 39);
    s.pen(2, 1, 0, 1);
    const double b1 = kLeft + 100.1, b2 = b1 + 36.4;
    s.rect(b1, kFloor + 18, b2, kFloor + 40);
    s.line((b1 + b2) / 2, kFloor + 18, (b1 + b2) / 2, kFloor + 40);
    s.rect(b1 - 2, kFloor + 16.5, b2 + 2, kFloor + 18);
    s.arc(178, kEaves - 7, 2.5, 0, 0); // round vent
    s.arc(178, kEaves - 7, 1.5, 0, 0);
    // Shrubs: flattened half ellipses along the ground, one tilted.
    s.pen(3, 1, 0, 4);
    for (double x : {40.0, 52.0, 240.0, 253.0})
        s.arc(x, kGround, 7, 0, 180, 0.6);
    s.arc(64, kGround + 3, 5, 0, 0, 0.5, 20);
    s.point(40, kGround + 2);
    s.point(246, kGround + 2);
}

void DrawLevels(DosSketch& s) {
    s.pen(1, 1, 0, 3);
    const double x = 236;
    s.line(x, kGround, x, kEaves);
    for (double y : {kGround, kFloor, kEaves}) {
        s.line(x - 2, y, x + 2, y);
        s.line(x - 1.5, y + 3, x, y);
        s.line(x + 1.5, y + 3, x, y);
        s.line(x - 1.5, y + 3, x + 1.5, y + 3);
    }
    s.pen(2, 1, 0, 3);
    s.text(x + 3, kGround + 0.5, QStringLiteral("GL"), 2);
    s.text(x + 3, kFloor + 0.5, QStringLiteral("1FL　GL+500"), 2);
    s.text(x + 3, kEaves + 0.5, QStringLiteral("軒高　GL+2,900"), 2);
    s.pen(2, 1, 0, 2);
    s.text(25, 22, QStringLiteral("南立面図　S=1/50"), 6);
    s.text(kLeft, kRidge + 8, QStringLiteral("屋根：ガルバリウム鋼板 立平葺"), 3);
    s.text(60, kEaves - 2, QStringLiteral("外壁：窯業系サイディング"), 3, true);
    s.text(25, 14, QStringLiteral("キューエルト邸　新築工事"), 3);
}

void DrawGuides(DosSketch& s) {
    s.pen(9, 9, 1, 0);
    for (double x = kLeft; x <= kRight + 0.01; x += 18.2)
        s.line(x, kGround - 5, x, kRidge + 5);
    s.pen(8, 2, 2, 0);
    s.text(120, 150, QStringLiteral("非表示のメモ：色は未定"), 4);
}

} // namespace

QByteArray ElevationJwc() {
    fixtures::JwcFixture f;
    f.comment1 = Name("\"キューエルト邸　南立面図\"");
    f.comment2 = Name("\"S=1/50 A4\"");
    f.psize = kA4;
    f.drawWidth = int32_t(kDrawWidth);
    f.block2[18] = "3725"; // editing time: 1 hour 2 minutes
    for (int t = 0; t < 11; ++t)
        f.mojiTypes[size_t(t)] = kMojiTypes[t];
    f.groupScales.fill(50);
    // Group 0 shown and editable (the write group), 1 reference only, 2 hidden.
    f.groupDisp = {1, 1, 0};
    f.groupSrch = {1, 0, 0};
    f.groupNames[0] = Name("立面図");
    f.groupNames[1] = Name("補助");
    f.groupNames[2] = Name("メモ");
    const char* layers[] = {"外形", "開口", "文字", "寸法", "植栽"};
    for (int l = 0; l < 16; ++l) {
        for (int g = 0; g < 3; ++g) {
            f.layDisp[size_t(g * 16 + l)] = 1;
            f.laySrch[size_t(g * 16 + l)] = 1;
        }
        if (l < 5) f.layerNames[size_t(l)] = Name(layers[l]);
    }
    f.layerNames[16] = Name("補助線");

    const double unit = kA4Long / kDrawWidth;
    DosSketch s(unit);
    DrawHouse(s);
    DrawLevels(s);
    DrawGuides(s);
    f.lines = s.lines;
    f.arcs = s.arcs;
    f.texts = s.texts;
    f.points = s.points;
    f.pool = s.pool;
    // Temporary points at the corners of the walls, on the reference group.
    const QPointF corners[] = {
        {kLeft, kGround}, {kRight, kGround}, {kRight, kEaves}, {kLeft, kEaves}};
    f.vtenCount = 4;
    for (int k = 0; k < 4; ++k)
        f.vten[size_t(k + 1)] =
            TEntJwcVten{float(corners[k].x() / unit), float(corners[k].y() / unit), Lay(1, 0)};
    return fixtures::WriteJwc(f);
}

// --- chair.jwk ------------------------------------------------------------------------------

QByteArray ChairJwk() {
    constexpr double kScale = 20;
    DosSketch s(1, kScale); // full-size millimetres
    s.pen(2, 1, 0, 0);
    s.rect(-225, -210, 225, 140);
    // The backrest: two arcs about a centre far behind, closed at both ends.
    const double cy = -500, inner = 680, outer = 720;
    const double ay = std::sqrt(inner * inner - 225.0 * 225.0);
    const double by = std::sqrt(outer * outer - 235.0 * 235.0);
    const double a = std::atan2(ay, 225.0) * 180 / M_PI, b = std::atan2(by, 235.0) * 180 / M_PI;
    s.arc(0, cy, inner, a, 180 - a);
    s.arc(0, cy, outer, b, 180 - b);
    for (double side : {-1.0, 1.0})
        s.line(side * 225, cy + ay, side * 235, cy + by);
    s.pen(3, 2, 0, 0);
    s.arc(0, -20, 170, 0, 0, 0.8); // the seat cushion, a flattened ellipse
    s.pen(1, 1, 0, 0);
    for (double x : {-195.0, 195.0})
        for (double y : {-180.0, 110.0})
            s.arc(x, y, 18, 0, 0);
    s.point(0, -20);
    s.pen(2, 1, 0, 0);
    const QString name = QStringLiteral("椅子");
    const TEntJwcMojiType& t = kMojiTypes[3];
    s.text(-AnsiTextWidth(name, t.width * 0.1, t.dist * 0.1) / 2 * kScale, 10, name, 3);
    fixtures::JwkFixture f;
    f.comment1 = Name("\"ダイニングチェア\"");
    f.comment2 = Name("\"W450 D420 S=1/20\"");
    f.block2[8] = "20";
    f.lines = s.lines;
    f.arcs = s.arcs;
    f.points = s.points;
    f.texts = s.texts;
    f.pool = s.pool;
    return fixtures::WriteJwk(f);
}

} // namespace qelt::samples
