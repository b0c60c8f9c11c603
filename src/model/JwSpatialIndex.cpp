#include "model/JwSpatialIndex.h"

#include "model/JwConvertParts.h"
#include "model/JwData.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "util/Geometry.h"
#include "util/Parallel.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>

namespace qelt {
namespace {

constexpr int kGridBits = 8; // 256 × 256 cells
constexpr int kGrid = 1 << kGridBits;
// An entity wider or taller than this many grid cells goes to the large list.
constexpr double kLargeCells = 16;
// The query window is widened by this many pixels: the device puts dots, temporary-point
// circles (3 pixels) and the smallest point discs (2.1 pixels) around a point in pixels, and
// rounding in the view rotation and the clipping must not matter.
constexpr double kPadPixels = 6;
// The thickest stroke the device draws, pixels.
constexpr double kMaxPenPixels = 400;
// When the query window holds this share of the drawing's box, the whole list is walked.
constexpr double kWalkAllShare = 0.6;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this many entries the boxes are worked out on one thread: a thread costs more.
constexpr size_t kParallelEntries = 20'000;

// A box in doubles while it is being built; empty (min > max) until a point is added.
struct DBox {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(double x, double y) {
        // NaN makes the box unusable on purpose: such an entity is always visited.
        if (std::isnan(x) || std::isnan(y)) {
            minX = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void addAround(double x, double y, double r) {
        add(x - r, y - r);
        add(x + r, y + r);
    }
    bool usable() const {
        return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) &&
               std::isfinite(maxY) && minX <= maxX && minY <= maxY;
    }
};

// v rounded to a float downwards (Down) or upwards (Up); NaN stays NaN, and beyond the floats'
// range the result is infinite. The build rounds four values of every entity, and whether one
// rounds up or down is as good as random, so the step to the next float is worked out on the
// bits without a branch the processor would guess wrong half the time.
float Down(double v) {
    float f = static_cast<float>(v);
    const int32_t above = -static_cast<int32_t>(static_cast<double>(f) > v); // all ones or 0
    if (f == 0) f = -0.0f; // the step below zero starts from -0
    const auto bits = std::bit_cast<int32_t>(f);
    // One step of the bits: down for a positive float, up (in magnitude) for a negative one.
    return std::bit_cast<float>(bits - (above & ((bits >> 31) | 1)));
}
float Up(double v) {
    return -Down(-v);
}
JwSpatialIndex::Box ToFloat(const DBox& b) {
    return {Down(b.minX), Down(b.minY), Up(b.maxX), Up(b.maxY)};
}
void Widen(JwSpatialIndex::Box& a, const JwSpatialIndex::Box& b) {
    a.minX = std::min(a.minX, b.minX);
    a.minY = std::min(a.minY, b.minY);
    a.maxX = std::max(a.maxX, b.maxX);
    a.maxY = std::max(a.maxY, b.maxY);
}
// Width plus height: at least the diagonal, without a square root.
double Diagonal(const JwSpatialIndex::Box& b) {
    return (double(b.maxX) - b.minX) + (double(b.maxY) - b.minY);
}
bool Meets(const JwSpatialIndex::Box& b, const JwSpatialIndex::Box& q) {
    return b.minX <= q.maxX && b.maxX >= q.minX && b.minY <= q.maxY && b.maxY >= q.minY;
}

// Whether parameter angle t (-π < t ≤ 2π) lies on the arc from s (0 ≤ s < 2π) sweeping w
// (0 ≤ w < 2π). The start is brought into its turn once per arc, so that each candidate needs
// a step of a turn at most in place of a division's remainder.
bool OnSweep(double t, double s, double w) {
    double d = t - s;
    if (d < 0) d += kTwoPi;
    if (d < 0) d += kTwoPi;
    if (d >= kTwoPi) d -= kTwoPi;
    return d <= w + 1e-12 || d >= kTwoPi - 1e-12;
}

// The box of the arc's chords: its ends and the points of the ellipse farthest left, right,
// down and up that lie on it (chords stay inside the box of their end points).
void AddArc(DBox& b, double cx, double cy, double r, double k, double tilt, double s, double w) {
    const double a = r, bb = r * k;
    const double ct = tilt == 0 ? 1 : std::cos(tilt), st = tilt == 0 ? 0 : std::sin(tilt);
    auto point = [&](double t) {
        const double u = a * std::cos(t), v = bb * std::sin(t);
        b.add(cx + u * ct - v * st, cy + u * st + v * ct);
    };
    const bool full = !(std::fabs(w) < kTwoPi);
    if (w < 0) {
        s += w;
        w = -w;
    }
    // Where x and where y are extreme; most arcs are not tilted, and then these are the ends of
    // the axes.
    const bool tilted = tilt != 0;
    const double tx = tilted ? std::atan2(-bb * st, a * ct) : 0;
    const double ty = tilted ? std::atan2(bb * ct, a * st) : std::numbers::pi / 2;
    const double pi = std::numbers::pi;
    double turn = std::fmod(s, kTwoPi);
    if (turn < 0) turn += kTwoPi;
    // The point at t + π lies opposite the one at t across the centre.
    for (const double t : {tx, ty}) {
        const bool near = full || OnSweep(t, turn, w), far = full || OnSweep(t + pi, turn, w);
        if (!near && !far) continue;
        double dx = 0, dy = 0;
        if (!tilted) {
            if (t == tx)
                dx = a;
            else
                dy = bb;
        } else {
            const double u = a * std::cos(t), v = bb * std::sin(t);
            dx = u * ct - v * st;
            dy = u * st + v * ct;
        }
        if (near) b.add(cx + dx, cy + dy);
        if (far) b.add(cx - dx, cy - dy);
    }
    if (!full) {
        point(s);
        point(s + w);
    }
    // The chord points are computed with other roundings.
    const double slack = 1e-9 * (std::fabs(cx) + std::fabs(cy) + std::fabs(a) + std::fabs(bb));
    b.addAround(b.minX, b.minY, slack);
    b.addAround(b.maxX, b.maxY, slack);
}

// A box round the whole ellipse, whatever its tilt: centre ± r·max(1, |k|).
void AddEllipseReach(DBox& b, double cx, double cy, double r, double k) {
    const double reach = std::fabs(r) * std::max(1.0, std::fabs(k)) * (1 + 1e-6) + 1e-9;
    b.addAround(cx, cy, reach);
}

// An entity with a box on its way into the index: the box, its entry and its grid cell.
struct Placed {
    JwSpatialIndex::Box box;
    int32_t id;
    uint32_t cell;
};

// What an entity asks of the index.
struct Entry {
    DBox box;
    bool always = false;
    bool text = false;
    double tinyKey = 0; // texts: below this many pixels per mm the text is a dot
    double pen = 0;     // the pen's width, mm
};

class EntryBoxes {
public:
    explicit EntryBoxes(const TJwData& JW) : JW_(JW), att_(JW.State().JwAtt) {}

    Entry of(const TEntJwNo& n) const {
        Entry e;
        switch (n.EntType) {
        case JwEntKind::Line: {
            const TEntJwwLine& l = JW_.EntLine[n.EntNo];
            e.box.add(l.start_x, l.start_y);
            e.box.add(l.end_x, l.end_y);
            e.pen = TJwData::PenWidth(att_, l.att);
            break;
        }
        case JwEntKind::Enko:
            arc(JW_.EntEnko[n.EntNo], e.box);
            e.pen = TJwData::PenWidth(att_, JW_.EntEnko[n.EntNo].att);
            break;
        case JwEntKind::Ten:
            point(JW_.EntTen[n.EntNo], e);
            e.pen = TJwData::PenWidth(att_, JW_.EntTen[n.EntNo].att);
            break;
        case JwEntKind::Moji:
            text(JW_.EntMoji[n.EntNo], e);
            e.pen = TJwData::PenWidth(att_, JW_.EntMoji[n.EntNo].att);
            break;
        case JwEntKind::Solid:
            solid(JW_.EntSolid[n.EntNo], e);
            e.pen = TJwData::PenWidth(att_, JW_.EntSolid[n.EntNo].att);
            break;
        default: // never drawn
            e.box.add(0, 0);
            break;
        }
        if (!e.box.usable()) e.always = true;
        return e;
    }

private:
    void arc(const TEntJwwEnko& a, DBox& b) const {
        const bool full = a.bZenEnFlg != 0;
        AddArc(b, a.start_x, a.start_y, a.dHankei, a.dHenpeiRitsu, a.radKatamukiKaku,
               full ? 0 : a.radKaishiKaku, full ? kTwoPi : a.radEnkoKaku);
        // A dashed arc too short to show is a dot at its centre, which may lie far from it.
        if (att_.GetAttrTypseg(a.att.nPenStyle) > 0) b.add(a.start_x, a.start_y);
    }

    void point(const TEntJwwTen& p, Entry& e) const {
        const bool marker = p.att.nPenStyle == kCodePointStyle;
        const double ba = marker ? p.dBairitsu : 1;
        // Bad scales draw nothing; temporary points draw on screen but not in a print.
        if (!(ba >= 1e-10) || p.bKariten == 1) e.always = true;
        const double u = ba <= 1e-8 ? 1 : ba;
        const double wid =
            p.att.nPenWidth != 0 ? p.att.nPenWidth * 0.01 : att_.GetAttrColwid(p.att.nPenColor);
        // The farthest any marker reaches (an arrowhead 7.5 by 1.25 times its scale), a disc
        // of the colour's point radius, and a print's disc.
        const double reach =
            std::max({7.7 * u, att_.GetAttrColten(p.att.nPenColor) + wid / 2,
                      att_.GetAttrColwid(p.att.nPenColor) * u, wid / 2 + 2 * kPrintDotMm});
        e.box.addAround(p.start_x, p.start_y, reach);
    }

    void text(const TEntJwwMoji& m, Entry& e) const {
        if (IsImageText(m.str)) {
            e.always = true;
            return;
        }
        const MojiArgs a = MojiArgsOf(m);
        // A generous guess at the reach of its cells, which the layout confirms without laying
        // the text out when it holds; otherwise the cells are laid out.
        const double step = std::fabs(a.w) + std::fabs(m.dKankaku) + std::fabs(a.h);
        const double guess = 2 * step * (double(m.str.size()) + 2);
        const double ax = a.w < 0 ? m.end_x : m.start_x, ay = a.w < 0 ? m.end_y : m.start_y;
        const TextBounds within{ax - guess, ay - guess, ax + guess, ay + guess};
        const std::optional<TextBounds> cells = TextCellBounds(
            m.start_x, m.start_y, m.end_x, m.end_y, a.h, a.w, m.dKankaku, a.Ftyp, a.font, m.str,
            JW_.State(), JW_.GroupScale(m.att.nGLayer), std::isfinite(guess) ? &within : nullptr);
        if (!cells) {
            e.always = true; // nothing to draw (-2) wherever it lies
            return;
        }
        e.box.add(cells->minX, cells->minY);
        e.box.add(cells->maxX, cells->maxY);
        e.box.add(m.start_x, m.start_y);
        e.box.add(m.end_x, m.end_y);
        e.text = true;
        e.tinyKey = std::min(std::fabs(a.h), std::fabs(widths_(m.str, a.w, m.dKankaku)));
    }

    void solid(const TEntJwwSolid& s, Entry& e) const {
        const int sty = s.att.nPenStyle;
        if (sty <= 100) {
            e.box.add(s.start_x, s.start_y);
            e.box.add(s.end_x, s.end_y);
            e.box.add(s.DPoint2_x, s.DPoint2_y);
            e.box.add(s.DPoint3_x, s.DPoint3_y);
            return;
        }
        if (sty != 101 && sty != 105 && sty != 106 && sty != 111) {
            e.always = true; // an unknown style draws nothing
            return;
        }
        // Centre, radius, flatness, tilt, start, sweep and the style's extra value.
        const double cx = s.start_x, cy = s.start_y, r = s.end_x, k = s.end_y;
        const double tilt = s.DPoint2_x, sa = s.DPoint2_y, da = s.DPoint3_x, zf = s.DPoint3_y;
        AddEllipseReach(e.box, cx, cy, r, k);
        if (sty == 106 || sty == 105) {
            const double ki = sty == 106 ? (zf == 0 ? 1 : (r * k - r) / zf + 1) : k;
            AddEllipseReach(e.box, cx, cy, zf, ki);
        }
        if (sty == 101) {
            double sx = 0, sy = 0, ex = 0, ey = 0, kx = 0, ky = 0;
            EllipseArcCorners(cx, cy, r, k, sa, da, tilt, sx, sy, ex, ey, kx, ky);
            e.box.add(kx, ky);
        }
    }

    const TJwData& JW_;
    const TgraAttribute& att_;
    // Texts' widths in the code page's bytes, as the device measures them.
    mutable AnsiWidthCache widths_;
};

// Hilbert index of cell (x, y) in a kGrid × kGrid grid: neighbouring cells get near numbers.
uint32_t HilbertCell(uint32_t x, uint32_t y) {
    uint32_t d = 0;
    for (uint32_t s = kGrid / 2; s > 0; s /= 2) {
        const uint32_t rx = (x & s) > 0 ? 1 : 0;
        const uint32_t ry = (y & s) > 0 ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// HilbertCell of every cell, by x * kGrid + y: a lookup in place of kGridBits steps per entity.
const std::array<uint16_t, size_t(kGrid) * kGrid>& HilbertTable() {
    static const auto table = [] {
        std::array<uint16_t, size_t(kGrid) * kGrid> t{};
        for (uint32_t x = 0; x < kGrid; ++x)
            for (uint32_t y = 0; y < kGrid; ++y)
                t[x * kGrid + y] = static_cast<uint16_t>(HilbertCell(x, y));
        return t;
    }();
    return table;
}

// Sorts ids by their keys (floats ≥ 0 or NaN, compared by their bits), stably, by three
// counting passes of 11 bits each: a text's key, and so its place, is one of a few sizes.
void SortByKey(std::vector<float>& keys, std::vector<int32_t>& ids) {
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    std::vector<float> keys2(keys.size());
    std::vector<int32_t> ids2(ids.size());
    std::vector<size_t> start(size_t(kMask) + 2);
    for (int shift = 0; shift < 32; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const float k : keys)
            ++start[((std::bit_cast<uint32_t>(k) >> shift) & kMask) + 1];
        for (size_t c = 1; c < start.size(); ++c)
            start[c] += start[c - 1];
        for (size_t i = 0; i < keys.size(); ++i) {
            const size_t to = start[(std::bit_cast<uint32_t>(keys[i]) >> shift) & kMask]++;
            keys2[to] = keys[i];
            ids2[to] = ids[i];
        }
        keys.swap(keys2);
        ids.swap(ids2);
    }
}

// The cell of a coordinate c cells from the grid's edge.
uint32_t CellOf(double c) {
    if (!(c > 0)) return 0;
    return static_cast<uint32_t>(std::min(c, double(kGrid - 1)));
}

// The boxes of entries [from, to) of the draw-order list, and what else the index gathers
// from them, in their order. Those with a box go to out, one after the other.
struct BoxedPart {
    size_t count = 0; // boxes written to out
    std::vector<int32_t> always;
    std::vector<float> tinyKeys;
    std::vector<int32_t> tinyIds;
    float widestPen = 0;
    DBox all; // of the boxes written
};

// What a part gathers on the way into the tree.
struct CelledPart {
    size_t tree = 0;                // entries of the tree, closed up at the part's start
    std::array<size_t, 256> high{}; // how many in each group of 256 cells
    double diagonal = 0;            // width plus height of its largest box
    std::vector<int32_t> largeIds;
    std::vector<JwSpatialIndex::Box> largeBoxes;
};

BoxedPart BoxRange(const TJwData& JW, int32_t from, int32_t to, Placed* out) {
    const EntryBoxes boxes(JW); // its own: it remembers text widths
    BoxedPart r;
    for (int32_t i = from; i < to; ++i) {
        const Entry e = boxes.of(JW.EntNo[i]);
        if (e.always) {
            r.always.push_back(i);
            continue;
        }
        out[r.count++] = {ToFloat(e.box), i, 0};
        if (e.pen > r.widestPen && std::isfinite(e.pen)) r.widestPen = float(e.pen);
        r.all.add(e.box.minX, e.box.minY);
        r.all.add(e.box.maxX, e.box.maxY);
        if (e.text) {
            r.tinyKeys.push_back(Up(e.tinyKey));
            r.tinyIds.push_back(i);
        }
    }
    return r;
}

} // namespace

JwSpatialIndex JwSpatialIndex::Build(const TJwData& JW, int leafSize, int threads) {
    JwSpatialIndex ix;
    ix.leaf_ = static_cast<size_t>(std::clamp(leafSize, 1, 256));
    const size_t kLeaf = ix.leaf_;
    const int32_t n = JW.EntNoN;
    const auto N = static_cast<size_t>(std::max(n, 0));
    ix.count_ = n;
    ix.built_ = true;

    // First the boxes, the drawing's box and the texts' dot thresholds: in parts of the list,
    // one per core, each writing its boxes where its first entry would go.
    auto placed = std::make_unique_for_overwrite<Placed[]>(N);
    size_t parts = N < kParallelEntries ? 1 : std::min(std::thread::hardware_concurrency(), 4u);
    if (threads > 0) parts = size_t(threads);
    parts = std::clamp<size_t>(parts, 1, std::max<size_t>(N, 1));
    // Part p's share of n things: from share(n, p) up to share(n, p + 1).
    const auto share = [&](size_t n, size_t p) { return n * p / parts; };
    const auto startOf = [&](size_t p) { return share(N, p); };
    std::vector<BoxedPart> done(parts);
    RunParts(int(parts), [&](int p) {
        const size_t from = startOf(size_t(p)), to = startOf(size_t(p) + 1);
        done[size_t(p)] = BoxRange(JW, int32_t(from), int32_t(to), placed.get() + from);
    });
    DBox all;
    for (const BoxedPart& d : done) {
        ix.always_.insert(ix.always_.end(), d.always.begin(), d.always.end());
        ix.tinyKeys_.insert(ix.tinyKeys_.end(), d.tinyKeys.begin(), d.tinyKeys.end());
        ix.tinyIds_.insert(ix.tinyIds_.end(), d.tinyIds.begin(), d.tinyIds.end());
        ix.widestPen_ = std::max(ix.widestPen_, d.widestPen);
        if (d.count > 0) {
            all.add(d.all.minX, d.all.minY);
            all.add(d.all.maxX, d.all.maxY);
        }
    }
    if (!all.usable()) all.add(0, 0);
    ix.all_ = ToFloat(all);
    const double w = std::max(all.maxX - all.minX, 1e-9);
    const double h = std::max(all.maxY - all.minY, 1e-9);
    const double largeW = w / kGrid * kLargeCells, largeH = h / kGrid * kLargeCells;

    // Then, in the same parts: the large ones aside, and the others' grid cells in Hilbert order,
    // closed up towards the part's start and counted by the cell's high byte.
    const auto& hilbert = HilbertTable();
    const double toCellX = kGrid / w, toCellY = kGrid / h;
    std::vector<CelledPart> celled(parts);
    RunParts(int(parts), [&](int p) {
        CelledPart& c = celled[size_t(p)];
        Placed* const first = placed.get() + startOf(size_t(p));
        for (size_t k = 0; k < done[size_t(p)].count; ++k) {
            const Placed e = first[k];
            const Box& b = e.box;
            const double bw = double(b.maxX) - b.minX, bh = double(b.maxY) - b.minY;
            if (bw > largeW || bh > largeH) {
                c.largeIds.push_back(e.id);
                c.largeBoxes.push_back(b);
                continue;
            }
            c.diagonal = std::max(c.diagonal, bw + bh); // at least the diagonal, without a root
            const double cx = (double(b.minX) + b.maxX) / 2, cy = (double(b.minY) + b.maxY) / 2;
            const uint16_t cell = hilbert[CellOf((cx - all.minX) * toCellX) * kGrid +
                                          CellOf((cy - all.minY) * toCellY)];
            first[c.tree++] = {b, e.id, cell};
            ++c.high[cell >> 8];
        }
    });
    done.clear();
    size_t tree = 0;
    double diagonal = 0;
    for (const CelledPart& c : celled) {
        ix.largeIds_.insert(ix.largeIds_.end(), c.largeIds.begin(), c.largeIds.end());
        ix.largeBoxes_.insert(ix.largeBoxes_.end(), c.largeBoxes.begin(), c.largeBoxes.end());
        diagonal = std::max(diagonal, c.diagonal);
        tree += c.tree;
    }
    ix.treeDiagonal_ = Up(diagonal);

    // Sorted by cell, draw order kept within a cell, by two stable counting passes: one over all
    // by the cell's high byte (256 places to write to at a time stay in the cache, where the
    // 65,536 of a single pass would each miss it), then one within each of those runs by the
    // low byte, which stays in the cache too. Each box travels with its id, so that the leaves
    // read them in order. In the first pass each part writes its own entries, after those of the
    // parts before it in the same run, which also closes the parts up.
    std::array<size_t, 257> run{}; // where the run of each high byte begins, and the end
    for (size_t r = 0; r < 256; ++r) {
        size_t at = run[r];
        for (CelledPart& c : celled)
            at += std::exchange(c.high[r], at); // now where the part's first one of r goes
        run[r + 1] = at;
    }
    auto other = std::make_unique_for_overwrite<Placed[]>(tree); // every one is written
    RunParts(int(parts), [&](int p) {
        CelledPart& c = celled[size_t(p)];
        const Placed* const first = placed.get() + startOf(size_t(p));
        for (size_t k = 0; k < c.tree; ++k)
            other[c.high[first[k].cell >> 8]++] = first[k];
    });
    // Each part sorts whole runs, about as many entries as the others.
    std::vector<size_t> runsFrom(parts + 1, 256);
    for (size_t p = 0; p < parts; ++p)
        runsFrom[p] =
            size_t(std::lower_bound(run.begin(), run.end() - 1, share(tree, p)) - run.begin());
    RunParts(int(parts), [&](int p) {
        for (size_t r = runsFrom[size_t(p)]; r < runsFrom[size_t(p) + 1]; ++r) {
            std::array<size_t, 256> low{};
            for (size_t k = run[r]; k < run[r + 1]; ++k)
                ++low[other[k].cell & 0xFF];
            size_t at = run[r];
            for (size_t& c : low)
                at += std::exchange(c, at);
            for (size_t k = run[r]; k < run[r + 1]; ++k)
                placed[low[other[k].cell & 0xFF]++] = other[k];
        }
    });
    other.reset();

    // Leaves of kLeaf ids and groups of kLeaf leaves, each with the box of what it holds.
    ix.ids_.resize(tree);
    ix.leaves_.resize((tree + kLeaf - 1) / kLeaf);
    const size_t leafN = ix.leaves_.size();
    RunParts(int(parts), [&](int p) {
        for (size_t l = share(leafN, size_t(p)); l < share(leafN, size_t(p) + 1); ++l) {
            const size_t first = l * kLeaf, last = std::min(first + kLeaf, tree);
            Box b = placed[first].box;
            for (size_t j = first; j < last; ++j) {
                ix.ids_[j] = placed[j].id;
                Widen(b, placed[j].box);
            }
            ix.leaves_[l] = b;
        }
    });
    placed.reset();
    ix.groups_.resize((leafN + kLeaf - 1) / kLeaf);
    for (size_t g = 0; g < ix.groups_.size(); ++g) {
        const size_t k = g * kLeaf;
        Box b = ix.leaves_[k];
        for (size_t j = k + 1; j < std::min(k + kLeaf, leafN); ++j)
            Widen(b, ix.leaves_[j]);
        ix.groups_[g] = b;
    }

    SortByKey(ix.tinyKeys_, ix.tinyIds_);
    ix.always_.shrink_to_fit();
    ix.largeIds_.shrink_to_fit();
    ix.largeBoxes_.shrink_to_fit();
    ix.tinyKeys_.shrink_to_fit();
    ix.tinyIds_.shrink_to_fit();
    return ix;
}

void JwSpatialIndex::QueryBox(double x1, double y1, double x2, double y2, std::vector<int32_t>& ids,
                              bool turned) const {
    ids.clear();
    const size_t kLeaf = leaf_;
    const Box q{Down(std::min(x1, x2)), Down(std::min(y1, y2)), Up(std::max(x1, x2)),
                Up(std::max(y1, y2))};
    // A turned view culls solids, markers and characters by the box of their turned corners,
    // which reaches past the turned shape by less than the shape's diagonal.
    const float pad = turned ? Up(double(treeDiagonal_) * 1.01) : 0.0f;
    const Box qt{Down(double(q.minX) - pad), Down(double(q.minY) - pad), Up(double(q.maxX) + pad),
                 Up(double(q.maxY) + pad)};
    for (size_t g = 0; g < groups_.size(); ++g) {
        if (!Meets(groups_[g], qt)) continue;
        const size_t lastLeaf = std::min((g + 1) * kLeaf, leaves_.size());
        for (size_t l = g * kLeaf; l < lastLeaf; ++l) {
            if (!Meets(leaves_[l], qt)) continue;
            const size_t last = std::min((l + 1) * kLeaf, ids_.size());
            ids.insert(ids.end(), ids_.begin() + long(l * kLeaf), ids_.begin() + long(last));
        }
    }
    for (size_t k = 0; k < largeIds_.size(); ++k) {
        Box b = largeBoxes_[k];
        if (turned) {
            const double d = Diagonal(b) * 1.01;
            b = {Down(b.minX - d), Down(b.minY - d), Up(b.maxX + d), Up(b.maxY + d)};
        }
        if (Meets(b, q)) ids.push_back(largeIds_[k]);
    }
    ids.insert(ids.end(), always_.begin(), always_.end());
    std::sort(ids.begin(), ids.end());
}

bool JwSpatialIndex::Query(const TGraph& g, std::vector<int32_t>& ids, const JwRows* rows) const {
    JwViewport v = g.view();
    const double scale = v.ViewScale;
    if (!built_ || !(scale > 0) || !std::isfinite(scale)) return false;
    if (rows) {
        // Row 0 is the top of the view, where y is largest.
        const double top = v.ViewMaxY;
        v.ViewMaxY = top - rows->top / scale;
        v.ViewMinY = top - rows->bottom / scale;
    }
    // The window in drawing coordinates: the view window turned back about the view's axis.
    // Beyond the pixels a marker or a rounded pen end may reach, half the widest pen as the
    // device strokes it (at most kMaxPenPixels).
    const double pad = kPadPixels / scale + std::min(widestPen_ / 2.0, kMaxPenPixels / 2 / scale);
    const double c = std::cos(-g.AxisAn), s = std::sin(-g.AxisAn);
    const bool turned = g.IsRotated();
    DBox q;
    for (const double x : {v.ViewMinX - pad, v.ViewMaxX + pad}) {
        for (const double y : {v.ViewMinY - pad, v.ViewMaxY + pad}) {
            if (!turned) {
                q.add(x, y);
                continue;
            }
            const double dx = x - g.AxisOx, dy = y - g.AxisOy;
            q.add(g.AxisOx + dx * c - dy * s, g.AxisOy + dx * s + dy * c);
        }
    }
    if (!q.usable()) return false;
    // Rounding in the rotation.
    const double slack =
        1e-9 * (std::fabs(q.minX) + std::fabs(q.maxX) + std::fabs(q.minY) + std::fabs(q.maxY)) +
        pad;
    q.addAround(q.minX, q.minY, slack);
    q.addAround(q.maxX, q.maxY, slack);
    // A view that takes in most of the drawing visits nearly everything anyway.
    const double areaAll = (double(all_.maxX) - all_.minX) * (double(all_.maxY) - all_.minY);
    const double ix = std::min(q.maxX, double(all_.maxX)) - std::max(q.minX, double(all_.minX));
    const double iy = std::min(q.maxY, double(all_.maxY)) - std::max(q.minY, double(all_.minY));
    if (!rows && ix > 0 && iy > 0 && ix * iy >= kWalkAllShare * areaAll) return false;

    QueryBox(q.minX, q.minY, q.maxX, q.maxY, ids, turned);
    // Texts that come out as dots, wherever they lie.
    const double dotBelow = g.DrawMinTen / scale * (1 + 1e-6);
    const auto end = std::upper_bound(tinyKeys_.begin(), tinyKeys_.end(), dotBelow);
    const size_t tinyN = static_cast<size_t>(end - tinyKeys_.begin());
    if (tinyN > 0) {
        const size_t before = ids.size();
        ids.insert(ids.end(), tinyIds_.begin(), tinyIds_.begin() + long(tinyN));
        std::sort(ids.begin() + long(before), ids.end());
        std::inplace_merge(ids.begin(), ids.begin() + long(before), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    if (!rows && ids.size() > size_t(count_) / 2) return false;
    return true;
}

size_t JwSpatialIndex::MemoryBytes() const {
    return sizeof(*this) + ids_.capacity() * sizeof(int32_t) + leaves_.capacity() * sizeof(Box) +
           groups_.capacity() * sizeof(Box) + largeIds_.capacity() * sizeof(int32_t) +
           largeBoxes_.capacity() * sizeof(Box) + always_.capacity() * sizeof(int32_t) +
           tinyKeys_.capacity() * sizeof(float) + tinyIds_.capacity() * sizeof(int32_t);
}

} // namespace qelt
