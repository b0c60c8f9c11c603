// Numbers that are no numbers, endless or absurdly large in every coordinate, size and angle of
// every kind of entity, in the drawing itself and inside turned and scaled blocks, and in
// insertions' scales and angles: the extents, the paper and the view stay finite, and drawing
// hands the canvas only finite numbers, at fit and at a deep zoom.

#include "hostile/HostileFixture.h"

#include "support/PoisonedDrawings.h"
#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <functional>
#include <limits>

namespace qelt {
namespace {

using namespace qelt::testing;
using fixtures::JwcArcRecord;
using fixtures::JwcFixture;
using fixtures::JwcTextRecord;
using fixtures::JwkFixture;

using hostile::BaseArc;
using hostile::BaseDimension;
using hostile::BaseLine;
using hostile::BasePoint;
using hostile::BaseSolid;
using hostile::BaseText;
using hostile::Placement;
using hostile::PoisonedField;

// The drawing of one poisoned field.
JwEntityLists Drawing(const PoisonedField& field, const Placement& p, double v) {
    return hostile::PoisonedDrawing({&field, 1}, p, v);
}

class HostileNumbers : public HostileFile {
protected:
    void OpenAndDraw(const JwEntityLists& l) {
        JwwFixture w(700);
        w.lists = l;
        ASSERT_TRUE(Open("n.jww", BuildJww(w)));
        ASSERT_TRUE(doc_->ReadComplete());
        DrawEverywhere();
        JwsFixture s;
        s.lists = l;
        ASSERT_TRUE(Open("n.jws", BuildJws(s)));
        ASSERT_TRUE(doc_->ReadComplete());
        DrawEverywhere();
    }
};

// Every number of every kind, in the drawing and in blocks: finite extents, paper and view,
// and only finite numbers reach the canvas.
TEST_F(HostileNumbers, EntityNumbersNeverReachTheCanvasUnbounded) {
    for (const PoisonedField& row : hostile::PoisonedFields())
        for (const Placement& p : hostile::Placements())
            for (double v : hostile::PoisonNumbers()) {
                SCOPED_TRACE(std::string(row.what) + ", " + p.what + ", " +
                             QString::number(v).toStdString());
                OpenAndDraw(Drawing(row, p, v));
                if (HasFatalFailure() || HasNonfatalFailure()) return; // one case tells
            }
}

// The insertion's own numbers: position, scales and angle, and scales that compose across
// nested levels until they overflow.
TEST_F(HostileNumbers, InsertionNumbersNeverReachTheCanvasUnbounded) {
    using B = TEntJwwBlock;
    const struct {
        const char* what;
        void (*set)(B&, double);
    } rows[] = {
        {"insertion point x", [](B& b, double v) { b.DPKijunTen_x = v; }},
        {"scale x", [](B& b, double v) { b.dBairitsuX = v; }},
        {"both scales", [](B& b, double v) { b.dBairitsuX = b.dBairitsuY = v; }},
        {"angle", [](B& b, double v) { b.radKaitenKaku = v; }},
    };
    for (const auto& row : rows)
        for (double v : hostile::PoisonNumbers()) {
            SCOPED_TRACE(std::string(row.what) + ", " + QString::number(v).toStdString());
            JwEntityLists l;
            TEntJwwBlockDef def;
            def.nNumber = 1;
            AddMember(def, BaseLine());
            AddMember(def, BaseArc());
            AddMember(def, BaseText());
            AddMember(def, BaseSolid(106));
            AddMember(def, BasePoint());
            AddMember(def, BaseDimension());
            l.EntBlockDef = {def};
            l.EntBlockDefN = 1;
            B b;
            b.dBairitsuX = b.dBairitsuY = 1;
            b.nNumber = 1;
            row.set(b, v);
            AddEntity(l, b);
            OpenAndDraw(l);
            if (HasFailure()) return;
        }
}

// Scales of 1e300 composed over nested levels overflow to infinity and then to no number;
// so does a chain of scales 1e-300 underflow to zero.
TEST_F(HostileNumbers, NestedScalesThatOverflowOrVanish) {
    for (double scale : {1e300, 1e-300, -1e300}) {
        SCOPED_TRACE(scale);
        JwEntityLists l;
        for (uint32_t i = 1; i <= 5; ++i) {
            TEntJwwBlockDef def;
            def.nNumber = i;
            AddMember(def, BaseLine());
            AddMember(def, BaseArc());
            AddMember(def, BaseText());
            AddMember(def, BaseSolid(105));
            TEntJwwBlock b;
            b.dBairitsuX = b.dBairitsuY = scale;
            b.radKaitenKaku = 0.3;
            b.nNumber = i + 1;
            AddMember(def, b);
            l.EntBlockDef.append(def);
        }
        l.EntBlockDefN = 5;
        TEntJwwBlock top;
        top.dBairitsuX = top.dBairitsuY = 1;
        top.nNumber = 1;
        AddEntity(l, top);
        OpenAndDraw(l);
    }
}

// The DOS kinds store single-precision numbers: no numbers, infinities and the largest float
// in every field of lines, arcs, texts and points, and in the figure's scale and origin.
TEST_F(HostileNumbers, DosNumbersNeverReachTheCanvasUnbounded) {
    constexpr float kFNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kFInf = std::numeric_limits<float>::infinity();
    constexpr float kFMax = std::numeric_limits<float>::max();
    for (float v : {kFNaN, kFInf, -kFInf, kFMax, -kFMax}) {
        SCOPED_TRACE(v);
        for (int field = 0; field < 11; ++field) {
            SCOPED_TRACE(field);
            TEntJwcLine line{10, 10, 90, 60, 1, 2, 0};
            JwcArcRecord arc{.x = 50, .y = 50, .r = 20, .h = 5000, .st = 0, .et = 90 << 16};
            JwcTextRecord text{.x1 = 20, .y1 = 80, .x2 = 60, .y2 = 80, .poolOffset = 0};
            TEntJwcTen point{40, 40, 0, 2};
            switch (field) {
            case 0:
                line.x1 = v;
                break;
            case 1:
                line.y2 = v;
                break;
            case 2:
                arc.x = v;
                break;
            case 3:
                arc.r = v;
                break;
            case 4:
                text.x1 = v;
                break;
            case 5:
                text.y2 = v;
                break;
            case 6:
                point.x = v;
                break;
            case 7:
                point.y = v;
                break;
            case 8:
                line.x1 = line.y1 = v, line.x2 = line.y2 = -v;
                break;
            default:
                break; // 9, 10: the figure's scale and origin below
            }
            JwcFixture c;
            c.lines = {line, TEntJwcLine{0, 0, 100, 100, 1, 2, 0}};
            c.arcs = {arc};
            c.texts = {text};
            c.pool = QByteArray("abc\0", 4);
            c.points = {point};
            ASSERT_TRUE(Open("n.jwc", fixtures::WriteJwc(c)));
            DrawEverywhere();

            JwkFixture k;
            k.lines = c.lines;
            k.arcs = c.arcs;
            k.texts = c.texts;
            k.pool = c.pool;
            k.points = c.points;
            const QByteArray text9 = QByteArray::number(double(v), 'g', 9);
            if (field == 9) k.block2[8] = text9;  // scale
            if (field == 10) k.block2[4] = text9; // origin x
            ASSERT_TRUE(Open("n.jwk", fixtures::WriteJwk(k)));
            DrawEverywhere();
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace qelt
