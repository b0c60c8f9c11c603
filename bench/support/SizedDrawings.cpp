/*
 * Generates drawings of a requested size in four formats by repeating a small room, one Unit per
 * kElementsPerUnit elements, at pseudo-random places on an A1 sheet. JWW and JWS take the rooms as
 * entity lists followed by forty part definitions. JWC and JWK take them as DOS records in file
 * units, with a shared string pool. Generated builds each kind and count once, writes it into a
 * temporary folder kept for the run, and returns the same record on later calls. Samples lists the
 * sample drawings by kind, also once.
 */
#include "support/SizedDrawings.h"

#include "support/JwcWriter.h"
#include "support/JwkWriter.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"
#include "util/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <random>

namespace qelt::bench {
namespace {

using testing::AddEntity;
using testing::AddMember;

constexpr double kSheetW = 841, kSheetH = 594; // A1
constexpr int kA1 = 1;
constexpr int kDefinitions = 40;
constexpr double kPi = std::numbers::pi;

const QString kRoomNames[] = {
    QStringLiteral("洋室 6.0帖"), QStringLiteral("ＤＫ"),      QStringLiteral("和室"),
    QStringLiteral("収納"),       QStringLiteral("通り芯 X1"), QStringLiteral("浴室"),
};
const QString kNotes[] = {
    QStringLiteral("W=120 H=2000"),
    QStringLiteral("FL+450"),
    QStringLiteral("南側立面図　Ｓ＝１／１００"),
    QStringLiteral("ｸﾛｰｾﾞｯﾄ"),
};
const QString kFonts[] = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};

// Where each unit's room sits: its lower-left corner on the sheet (lower-left origin, mm) and
// the pen variety it is drawn with.
struct Unit {
    int index;
    double x, y;
    int color() const { return 1 + index % 8; }    // never 9, the auxiliary colour
    int group() const { return index % 4; }        // four layer groups
    // Indices 0 to 63 meet every pair of the four groups and sixteen layers once.
    int layer() const { return (index / 4) % 16; } // every layer
    int dashed() const { return 2 + index % 3; }   // dashed, dotted or chain
    bool turnedText() const { return index % 10 == 0; }
    bool verticalText() const { return index % 10 == 5; }
};

std::vector<Unit> Units(int elements) {
    // The seed depends only on the element count, so equal counts give equal positions. The ranges
    // keep each room on the sheet with its grid lines reaching 2 mm past it and its dimension
    // below it: x spans 3 to kSheetW - 7 and y spans 8 to kSheetH - 8.
    std::mt19937 rng(20240601u + static_cast<unsigned>(elements));
    std::uniform_real_distribution<double> x(5, kSheetW - 25), y(10, kSheetH - 20);
    std::vector<Unit> units;
    // The count is truncated to whole units, so fewer than kElementsPerUnit elements give no
    // units.
    const int n = elements / kElementsPerUnit;
    units.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double ux = x(rng), uy = y(rng); // in order: the sequence does not depend on n
        units.push_back({i, ux, uy});
    }
    return units;
}

// The room's outline, partitions and hatching, as (x1, y1, x2, y2) from the unit's corner.
constexpr double kRoomLines[11][4] = {
    {0, 0, 16, 0},  {16, 0, 16, 10}, {16, 10, 0, 10}, {0, 10, 0, 0}, // walls
    {9, 0, 9, 6},   {9, 6, 16, 6},                                   // partitions
    {10, 1, 15, 5}, {11, 1, 15, 4},  {12, 1, 15, 3},                 // hatching
    {-2, 5, 18, 5}, {8, -2, 8, 12},                                  // grid lines (dashed)
};

// --- JWW and JWS ------------------------------------------------------------------------------

TEntJwwAttr Attr(int color, int style, int group, int layer) {
    TEntJwwAttr a;
    a.nPenColor = static_cast<uint16_t>(color);
    a.nPenStyle = static_cast<uint8_t>(style);
    a.nGLayer = static_cast<uint16_t>(group);
    a.nLayer = static_cast<uint16_t>(layer);
    return a;
}

TEntJwwLine Line(const TEntJwwAttr& a, double x1, double y1, double x2, double y2) {
    return TEntJwwLine{a, x1, y1, x2, y2};
}

TEntJwwMoji Text(const TEntJwwAttr& a, double x, double y, double angle, double size,
                 const QString& font, const QString& s, bool vertical = false) {
    TEntJwwMoji m;
    m.att = a;
    if (vertical) m.att.sFlg = kMojiVerticalFlag;
    const double length = AnsiTextWidth(s, size, 0);
    // The end lies one text length from the start along the writing direction. Vertical text
    // writes a quarter turn clockwise of angle, so angle 0 gives dir -π/2, an end at (x, y -
    // length) and degKakudo -90.
    const double dir = vertical ? angle - kPi / 2 : angle;
    m.start_x = x;
    m.start_y = y;
    m.end_x = x + length * std::cos(dir);
    m.end_y = y + length * std::sin(dir);
    m.nMojiShu = 3;
    m.dSizeX = m.dSizeY = size;
    m.dKankaku = 0;
    m.degKakudo = dir * 180 / kPi;
    m.strFontName = font;
    m.str = s;
    return m;
}

TEntJwwEnko Arc(const TEntJwwAttr& a, double cx, double cy, double r, double flat, double tilt,
                double start, double sweep) {
    TEntJwwEnko e;
    e.att = a;
    e.start_x = cx;
    e.start_y = cy;
    e.dHankei = r;
    e.dHenpeiRitsu = flat;
    e.radKatamukiKaku = tilt;
    e.radKaishiKaku = start;
    e.radEnkoKaku = sweep;
    // A sweep of one full turn or more marks a whole circle. The circle below passes 2π and gets
    // 1; the door swing's π/2 gets 0.
    e.bZenEnFlg = sweep >= 2 * kPi ? 1 : 0;
    return e;
}

void AddJwUnit(JwEntityLists& l, const Unit& u, double ox, double oy) {
    // Each unit adds twenty entities: eleven lines, three arcs, a point, two texts, a dimension, a
    // solid and a block reference. ox and oy shift the whole room.
    const double x = u.x + ox, y = u.y + oy;
    const TEntJwwAttr solid = Attr(u.color(), 1, u.group(), u.layer());
    for (int k = 0; k < 11; ++k) {
        const double* p = kRoomLines[k];
        // The last two kRoomLines entries, the grid lines, take the unit's dashed style; the
        // others are solid.
        const TEntJwwAttr a = k >= 9 ? Attr(u.color(), u.dashed(), u.group(), u.layer()) : solid;
        AddEntity(l, Line(a, x + p[0], y + p[1], x + p[2], y + p[3]));
    }
    AddEntity(l, Arc(solid, x + 9, y + 6, 4, 1, 0, kPi, kPi / 2));          // door swing
    AddEntity(l, Arc(solid, x + 4, y + 7, 1.2, 1, 0, 0, 2 * kPi));          // circle
    AddEntity(l, Arc(solid, x + 12, y + 8, 2, 0.5, kPi / 6, 0, 1.5 * kPi)); // tilted ellipse arc
    TEntJwwTen point;
    point.att = solid;
    point.start_x = x + 16;
    point.start_y = y + 10;
    AddEntity(l, point);
    const TEntJwwAttr textAttr = Attr(u.color(), 1, u.group(), u.layer());
    const double angle = u.turnedText() ? kPi / 6 : 0;
    const QString& font = kFonts[u.index % 2];
    AddEntity(l, Text(textAttr, x + 1, y + 2, angle, 3.5, font, kRoomNames[u.index % 6]));
    AddEntity(l, Text(textAttr, x + 1, y + 8, 0, 2.5, font, kNotes[u.index % 4], u.verticalText()));
    TEntJwwSunpo d;
    d.att = solid;
    d.Sen = Line(solid, x, y - 1.5, x + 16, y - 1.5);
    d.Moji = Text(textAttr, x + 6, y - 1.2, 0, 2, kFonts[0], QStringLiteral("1,820"));
    AddEntity(l, d);
    TEntJwwSolid s;
    s.att = solid;
    s.start_x = x, s.start_y = y;
    s.end_x = x + 1, s.end_y = y;
    s.DPoint2_x = x + 1, s.DPoint2_y = y + 1;
    s.DPoint3_x = x, s.DPoint3_y = y + 1;
    // Every even-indexed solid carries its own colour instead of a pen colour, cycling through
    // five values.
    if (u.index % 2 == 0) {
        s.att.nPenColor = kSolidOwnColor;
        s.Color = 0x00336699u + static_cast<uint32_t>(u.index % 5) * 0x101010u;
    }
    AddEntity(l, s);
    // The reference points at part 1 + index % 40, so all forty are used, each turned a quarter
    // turn per index % 4.
    TEntJwwBlock b{solid,
                   x + 3,
                   y + 4,
                   1,
                   1,
                   (u.index % 4) * kPi / 2,
                   static_cast<uint32_t>(1 + u.index % kDefinitions)};
    AddEntity(l, b);
}

void AddDefinitions(JwEntityLists& l) {
    for (int d = 0; d < kDefinitions; ++d) {
        TEntJwwBlockDef def;
        def.nNumber = static_cast<uint32_t>(d + 1);
        def.strName = QStringLiteral("部品%1").arg(d + 1);
        const TEntJwwAttr a = Attr(1 + d % 8, 1, 0, d % 16);
        AddMember(def, Line(a, 0, 0, 3, 0));
        AddMember(def, Line(a, 3, 0, 3, 2));
        AddMember(def, Line(a, 3, 2, 0, 2));
        AddMember(def, Line(a, 0, 2, 0, 0));
        AddMember(def, Arc(a, 1.5, 1, 0.8, 1, 0, 0, 2 * kPi));
        if (d % 4 == 0) { // every fourth part holds a label and another part
            AddMember(def, Text(a, 0.2, 0.3, 0, 1.5, kFonts[0], QStringLiteral("部品")));
            // The nested part always exists and has a higher number, so no part contains itself:
            // the highest d here is 36, which nests part 38.
            AddMember(def, TEntJwwBlock{a, 0.5, 0.5, 0.5, 0.5, 0, static_cast<uint32_t>(d + 2)});
        }
        l.EntBlockDef.append(def);
        ++l.EntBlockDefN;
    }
}

JwEntityLists JwLists(int elements, double ox, double oy) {
    JwEntityLists l;
    for (const Unit& u : Units(elements))
        AddJwUnit(l, u, ox, oy);
    AddDefinitions(l);
    return l;
}

QByteArray BuildJwwDrawing(int elements) {
    testing::JwwFixture f(700);
    f.header.hd.nZumen = kA1;
    f.header.hd.strMemo = QStringLiteral("ベンチマーク用の図面");
    // The paper's centre is the origin of a JWW drawing.
    f.lists = JwLists(elements, -kSheetW / 2, -kSheetH / 2);
    return testing::BuildJww(f);
}

QByteArray BuildJwsFigure(int elements) {
    testing::JwsFixture f;
    // The figure takes the rooms unshifted, at sheet coordinates.
    f.lists = JwLists(elements, 0, 0);
    return testing::BuildJws(f);
}

// --- JWC and JWK ------------------------------------------------------------------------------

// Text types 1–10 of the DOS version (pen, width, height, gap in 0.1 mm).
constexpr TEntJwcMojiType kDosMojiTypes[11] = {
    {0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 5},    {2, 30, 30, 5},
    {2, 35, 35, 5},  {3, 50, 50, 10}, {3, 60, 60, 10},   {4, 70, 70, 10},
    {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10},
};
constexpr uint8_t kDosVertical = 0x20;

// Entities of a DOS file in file units, `unit` mm each, with the pool of their strings.
struct DosDrawing {
    double unit;
    QList<TEntJwcLine> lines;
    QList<fixtures::JwcArcRecord> arcs;
    QList<fixtures::JwcTextRecord> texts;
    QList<TEntJwcTen> points;
    QByteArray pool;
    QHash<QString, int32_t> pooled;

    // Converts mm into file units. With the JWC unit of 841 / 518 mm the sheet's 841 mm comes out
    // as 518; with the JWK unit of 0.01 mm, 1 mm becomes 100.
    float f(double mm) const { return float(mm / unit); }
    // Each distinct string is stored once, as its ANSI bytes and a terminating zero. The offset
    // returned is where its first copy starts, so a repeated room name adds no bytes.
    int32_t poolOffset(const QString& s) {
        auto it = pooled.find(s);
        if (it != pooled.end()) return *it;
        const auto at = static_cast<int32_t>(pool.size());
        pool += TextToAnsiBytes(s);
        pool += '\0';
        pooled.insert(s, at);
        return at;
    }
    void line(uint8_t typ, uint8_t col, uint8_t lay, double x1, double y1, double x2, double y2) {
        lines.append(TEntJwcLine{f(x1), f(y1), f(x2), f(y2), typ, col, lay, 0, 0, 0});
    }
    void arc(uint8_t col, uint8_t lay, double cx, double cy, double r, double flat, double tiltDeg,
             double startDeg, double endDeg) {
        // Angles become fixed-point degrees times 65536 and flatness a ratio times 10000: 270° is
        // 17,694,720 and 0.5 is 5,000.
        const auto fixed = [](double deg) { return int32_t(std::lround(deg * 65536)); };
        arcs.append(fixtures::JwcArcRecord{f(cx), f(cy), f(r), uint16_t(std::lround(flat * 10000)),
                                           fixed(startDeg), fixed(endDeg), fixed(tiltDeg), 1, col,
                                           lay, 0, 0, 0});
    }
    void text(uint8_t lay, double x, double y, int type, const QString& s, bool vertical) {
        const TEntJwcMojiType& t = kDosMojiTypes[type];
        // Type widths and gaps are in 0.1 mm. Vertical text runs downward and ends one length
        // below its start.
        const double length = AnsiTextWidth(s, t.width * 0.1, t.dist * 0.1);
        const double x2 = vertical ? x : x + length, y2 = vertical ? y - length : y;
        texts.append(fixtures::JwcTextRecord{f(x), f(y), f(x2), f(y2), poolOffset(s), uint8_t(type),
                                             lay, uint8_t(vertical ? kDosVertical : 0), 0});
    }
};

void AddDosUnit(DosDrawing& d, const Unit& u) {
    const auto col = uint8_t(u.color());
    // The layer byte packs the group in its high four bits and the layer in its low four: group 3
    // with layer 5 gives 0x35.
    const auto lay = uint8_t(u.group() << 4 | u.layer());
    for (int k = 0; k < 11; ++k) {
        const double* p = kRoomLines[k];
        d.line(uint8_t(k >= 9 ? u.dashed() : 1), col, lay, u.x + p[0], u.y + p[1], u.x + p[2],
               u.y + p[3]);
    }
    // The dimension line with its ticks, as the DOS version keeps dimensions: plain lines.
    d.line(1, col, lay, u.x, u.y - 1.5, u.x + 16, u.y - 1.5);
    d.line(1, col, lay, u.x + 16, u.y - 2.5, u.x + 16, u.y - 0.5);
    d.arc(col, lay, u.x + 9, u.y + 6, 4, 1, 0, 180, 270);
    d.arc(col, lay, u.x + 4, u.y + 7, 1.2, 1, 0, 0, 0); // equal angles: a whole circle
    d.arc(col, lay, u.x + 12, u.y + 8, 2, 0.5, 30, 0, 270);
    d.arc(col, lay, u.x + 1.5, u.y + 1, 0.8, 1, 0, 0, 0);
    d.points.append(TEntJwcTen{d.f(u.x + 16), d.f(u.y + 10), lay, col, 0, 0});
    d.text(lay, u.x + 1, u.y + 2, 4, kRoomNames[u.index % 6], false);
    d.text(lay, u.x + 1, u.y + 8, 2, kNotes[u.index % 4], u.verticalText());
}

DosDrawing DosEntities(int elements, double unit) {
    // DOS drawings keep sheet coordinates, with no shift to the paper's centre.
    DosDrawing d{unit, {}, {}, {}, {}, {}, {}};
    for (const Unit& u : Units(elements))
        AddDosUnit(d, u);
    return d;
}

// Both DOS fixtures take the same lists.
template <class Fixture> void TakeEntities(Fixture& f, DosDrawing&& d) {
    f.lines = std::move(d.lines);
    f.arcs = std::move(d.arcs);
    f.texts = std::move(d.texts);
    f.points = std::move(d.points);
    f.pool = std::move(d.pool);
}

QByteArray BuildJwcDrawing(int elements) {
    fixtures::JwcFixture f;
    f.psize = kA1;
    // drawWidth also fixes the file unit used below, the sheet width divided by drawWidth in mm.
    f.drawWidth = 518;
    for (int t = 0; t < 11; ++t)
        f.mojiTypes[size_t(t)] = kDosMojiTypes[t];
    // Every group and layer is shown and searchable, so nothing generated is hidden.
    f.groupDisp.fill(1);
    f.groupSrch.fill(1);
    f.layDisp.fill(1);
    f.laySrch.fill(1);
    TakeEntities(f, DosEntities(elements, kSheetW / f.drawWidth));
    return fixtures::WriteJwc(f);
}

QByteArray BuildJwkFigure(int elements) {
    // A figure is kept full size and shown at the scale the header gives (100 by default).
    fixtures::JwkFixture f;
    TakeEntities(f, DosEntities(elements, 1.0 / 100));
    return fixtures::WriteJwk(f);
}

QByteArray Build(Kind kind, int elements) {
    switch (kind) {
    case Kind::Jww:
        return BuildJwwDrawing(elements);
    case Kind::Jws:
        return BuildJwsFigure(elements);
    case Kind::Jwc:
        return BuildJwcDrawing(elements);
    case Kind::Jwk:
        return BuildJwkFigure(elements);
    }
    // An unknown kind gives an empty file.
    return {};
}

QTemporaryDir& Folder() {
    // One folder serves the whole run; QTemporaryDir removes it and its files when the static is
    // destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

} // namespace

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Jww:
        return "JWW";
    case Kind::Jws:
        return "JWS";
    case Kind::Jwc:
        return "JWC";
    case Kind::Jwk:
        return "JWK";
    }
    return "?";
}

const GeneratedDrawing& Generated(Kind kind, int elements) {
    static std::map<std::pair<Kind, int>, std::unique_ptr<GeneratedDrawing>> made;
    // Each kind and requested count is built at most once. The map owns the records for the rest
    // of the run, so the references returned stay valid.
    auto& slot = made[{kind, elements}];
    if (!slot) {
        slot = std::make_unique<GeneratedDrawing>();
        slot->kind = kind;
        // The recorded count is rounded down to whole units, as Units makes them, while the file
        // name keeps the count as asked.
        slot->elements = elements / kElementsPerUnit * kElementsPerUnit;
        slot->path = Folder().filePath(QStringLiteral("generated-%1.%2")
                                           .arg(elements)
                                           .arg(QString::fromLatin1(KindName(kind)).toLower()));
        QFile out(slot->path);
        // When the file cannot be opened, bytes keeps its constructed value.
        if (out.open(QIODevice::WriteOnly)) slot->bytes = out.write(Build(kind, elements));
    }
    return *slot;
}

const std::vector<SampleGroup>& Samples() {
    // Filled on the first call; later calls return the same list.
    static const std::vector<SampleGroup> groups = [] {
        std::vector<SampleGroup> out;
        const QDir root(QStringLiteral(QELT_SAMPLES_DIR));
        if (!root.exists()) {
            std::printf("real drawings: none (no folder %s); skipped\n", QELT_SAMPLES_DIR);
            return out;
        }
        for (const char* kind : {"jww", "jws", "jwc", "jwk"}) {
            SampleGroup g;
            g.name = QString::fromLatin1(kind);
            const QDir dir(root.filePath(g.name));
            // Files are taken in name order, and only where the suffix matches the subfolder's
            // name in any case. A subfolder without such files gives no group.
            for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
                if (f.suffix().compare(g.name, Qt::CaseInsensitive) != 0) continue;
                g.paths << f.filePath();
                g.bytes += f.size();
            }
            if (!g.paths.isEmpty()) out.push_back(std::move(g));
        }
        return out;
    }();
    return groups;
}

} // namespace qelt::bench
