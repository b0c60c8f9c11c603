// Drawing the model through the drawing device: which entities are visible, in which order
// they are drawn, and which device operation draws each kind with which arguments.

#include "formats/JwwData.h"
#include "model/JwConvertParts.h"
#include "model/JwData.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "util/Geometry.h"
#include "util/TextUtils.h"

#include <cmath>
#include <numbers>

namespace qelt {
namespace {

constexpr uint16_t kHojoColor = 9; // auxiliary (construction) entities
constexpr uint16_t kHojoStyle = 9;

bool IsImageText(const TEntJwwMoji& e) {
    return qelt::IsImageText(e.str);
}

} // namespace

double TJwData::PenWidth(const TgraAttribute& att, const TEntJwwAttr& a) {
    return a.nPenWidth != 0 ? a.nPenWidth * 0.01 : att.GetAttrColwid(a.nPenColor);
}

bool TJwData::Visible(const TgraAttribute& att, const TEntJwwAttr& a, int lay, bool lineLike) {
    if (att.GetAttrGLayerState(lay / 16) == kLayHidden) return false;
    if (att.GetAttrLayerState(lay) == kLayHidden) return false;
    if (att.GetDispHojo() != 0) return true;
    return a.nPenColor != kHojoColor && !(lineLike && a.nPenStyle == kHojoStyle);
}

bool TJwData::EntryVisible(int32_t id, const TgraAttribute& att) const {
    const TEntJwwAttr* a = EntAttr(id);
    const int32_t kind = EntNo[id].EntType;
    return a && Visible(att, *a, EntNo[id].Lay, kind == JwEntKind::Line || kind == JwEntKind::Enko);
}

bool TJwData::IsImageEntry(const TEntJwNo& n) const {
    return n.EntType == JwEntKind::Moji && IsImageText(EntMoji[n.EntNo]);
}

void TJwData::BuildSpatialIndex(int leafSize, int threads) {
    index_ = JwSpatialIndex::Build(*this, leafSize, threads);
}

bool TJwData::GLDrawALL(TGraph& JwGraph, TGraphText& JwText, std::vector<int8_t>& edf,
                        const std::atomic<bool>* cancel, bool fullWalk, const JwRows* rows) const {
    edf.assign(static_cast<size_t>(EntNoN), -1);
    // The index skips only entries the device would find outside without drawing or changing
    // anything. Lines and arcs restart the dash continuation before each one while display mode
    // is on; without it the pattern would run on from a skipped line.
    const bool indexed = !fullWalk && JwGraph.att().GetDisplayMode() && index_.Covers(EntNoN);
    std::vector<int32_t> ids;
    if (indexed && index_.Query(JwGraph, ids, rows))
        return drawPasses(JwGraph, JwText, edf, cancel, &ids);
    return drawPasses(JwGraph, JwText, edf, cancel, nullptr);
}

bool TJwData::drawPasses(TGraph& JwGraph, TGraphText& JwText, std::vector<int8_t>& edf,
                         const std::atomic<bool>* cancel, const std::vector<int32_t>* ids) const {
    const TgraAttribute& att = JwGraph.att();
    const bool dispmode = att.GetDisplayMode();
    if (dispmode) JwGraph.GLSetDT();
    const int32_t count = ids ? static_cast<int32_t>(ids->size()) : EntNoN;
    const auto idAt = [ids](int32_t k) { return ids ? (*ids)[static_cast<size_t>(k)] : k; };
    // Whether to stop: looked at once every few thousand entities, so that a newer frame
    // replaces this one within a few milliseconds at no measurable cost.
    const auto cancelled = [cancel](int32_t k) {
        return cancel && (k & 4095) == 0 && cancel->load(std::memory_order_relaxed);
    };
    // Images lie under solids, and solids under everything else, whatever the file order.
    for (int32_t k = 0; k < count; ++k) {
        if (cancelled(k)) return false;
        const int32_t i = idAt(k);
        const TEntJwNo& n = EntNo[i];
        if (!IsImageEntry(n) || !EntryVisible(i, att)) continue;
        edf[i] = static_cast<int8_t>(GLDrawImage(JwGraph, dispmode, 0, EntMoji[n.EntNo]));
    }
    for (int32_t k = 0; k < count; ++k) {
        if (cancelled(k)) return false;
        const int32_t i = idAt(k);
        const TEntJwNo& n = EntNo[i];
        if (n.EntType != JwEntKind::Solid || !EntryVisible(i, att)) continue;
        edf[i] = static_cast<int8_t>(GLDrawSolid(JwGraph, dispmode, 0, EntSolid[n.EntNo], n.Lay));
    }
    for (int32_t k = 0; k < count; ++k) {
        if (cancelled(k)) return false;
        const int32_t i = idAt(k);
        const TEntJwNo& n = EntNo[i];
        if (n.EntType == JwEntKind::Solid || IsImageEntry(n) || !EntryVisible(i, att)) continue;
        edf[i] = static_cast<int8_t>(DrawEntry(JwGraph, JwText, dispmode, 0, n));
    }
    return true;
}

void TJwData::GLDraw1(TGraph& JwGraph, TGraphText& JwText, int32_t id, uint32_t dcol) const {
    if (id < 0 || id >= EntNoN || !EntryVisible(id, JwGraph.att())) return;
    const TEntJwNo& n = EntNo[id];
    const bool dispmode = JwGraph.att().GetDisplayMode();
    if (dispmode) JwGraph.GLSetDT();
    if (IsImageEntry(n))
        GLDrawImage(JwGraph, dispmode, dcol, EntMoji[n.EntNo]);
    else if (n.EntType == JwEntKind::Solid)
        GLDrawSolid(JwGraph, dispmode, dcol, EntSolid[n.EntNo], n.Lay);
    else
        DrawEntry(JwGraph, JwText, dispmode, dcol, n);
}

int TJwData::DrawEntry(TGraph& g, TGraphText& t, bool dispmode, uint32_t dcol,
                       const TEntJwNo& n) const {
    switch (n.EntType) {
    case JwEntKind::Line:
        return GLDrawLine(g, dispmode, dcol, EntLine[n.EntNo], n.Lay);
    case JwEntKind::Enko:
        return GLDrawEnko(g, dispmode, dcol, EntEnko[n.EntNo], n.Lay);
    case JwEntKind::Ten:
        return GLDrawTen(g, dispmode, dcol, EntTen[n.EntNo], n.Lay);
    case JwEntKind::Moji:
        return GLDrawMoji(g, t, dispmode, dcol, EntMoji[n.EntNo], n.Lay);
    default:
        return -1;
    }
}

int TJwData::GLDrawLine(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwLine& e,
                        int lay) const {
    if (dispmode) g.GLSetDT();
    g.GLPenSet(lay, e.att.nPenColor, e.att.nPenStyle, PenWidth(g.att(), e.att), dcol);
    return g.GLLineDT(lay, e.att.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y);
}

int TJwData::GLDrawEnko(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwEnko& e,
                        int lay) const {
    if (dispmode) g.GLSetDT();
    g.GLPenSet(lay, e.att.nPenColor, e.att.nPenStyle, PenWidth(g.att(), e.att), dcol);
    const bool full = e.bZenEnFlg != 0;
    return g.GLEllipseArcDT(lay, e.att.nPenStyle, e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu,
                            e.radKatamukiKaku, full ? 0 : e.radKaishiKaku,
                            full ? 2 * std::numbers::pi : e.radEnkoKaku);
}

int TJwData::GLDrawTen(TGraph& g, bool /*dispmode*/, uint32_t dcol, const TEntJwwTen& e,
                       int lay) const {
    const bool marker = e.att.nPenStyle == kCodePointStyle;
    return g.GLTenMarker(e.start_x, e.start_y, static_cast<int>(e.bKariten),
                         marker ? static_cast<int>(e.nCode) : 0, marker ? e.radKaitenKaku : 0,
                         marker ? e.dBairitsu : 1, lay, e.att.nPenColor, e.att.nPenWidth, dcol);
}

int TJwData::GLDrawMoji(TGraph& g, TGraphText& t, bool /*dispmode*/, uint32_t dcol,
                        const TEntJwwMoji& e, int lay) const {
    g.GLPenSet(lay, e.att.nPenColor, 1, 0, dcol);
    const MojiArgs a = MojiArgsOf(e);
    // The text's own group scale, even in a block inserted on another group.
    return t.GLAText3(e.start_x, e.start_y, e.end_x, e.end_y, a.h, a.w, e.dKankaku, a.Ftyp, a.font,
                      e.str, GroupScale(e.att.nGLayer));
}

int TJwData::GLDrawImage(TGraph& g, bool /*dispmode*/, uint32_t /*dcol*/,
                         const TEntJwwMoji& e) const {
    QString file;
    double w = 0, h = 0, drx = 0, dry = 0, drr = 1, dan = 0;
    int i1 = -1, i2 = -1, i3 = -1;
    const bool plain = ParseImageText(e.str, file, w, h, drx, dry, drr, dan, i1, i2, i3);
    if (file.isEmpty()) return -2;
    // "%temp%NAME" is a picture embedded in the drawing; the drawing device has the document
    // unpack it when it is drawn. A name with nothing usable, or a drawing that cannot carry
    // pictures, draws nothing.
    if (file.startsWith(QLatin1String("%temp%")) &&
        (TJwwData::BindImageFileName(file.mid(6)).isEmpty() || !state_.EmbeddedPictures))
        return -2;
    const double x1 = e.start_x, y1 = e.start_y;
    if (plain) return g.GLImage(x1, y1, x1 + w, y1 + h, 1, file);
    return g.GLImage2(x1, y1, x1 + w, y1 + h, drx, dry, drr, dan, file);
}

int TJwData::GLDrawSolid(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwSolid& e,
                         int lay) const {
    // Solids are printed in their colours even when everything else is black.
    g.KeepColours(true);
    const int result = drawSolid(g, dispmode, dcol, e, lay);
    g.KeepColours(false);
    return result;
}

int TJwData::drawSolid(TGraph& g, bool /*dispmode*/, uint32_t dcol, const TEntJwwSolid& e,
                       int lay) const {
    if (e.att.nPenColor == kSolidOwnColor) {
        const TgraAttribute& att = g.att();
        const int groupState = att.GetAttrGLayerState(lay / 16);
        const int layerState = att.GetAttrLayerState(lay);
        uint32_t color = ColorRefToAlphaColor(e.Color);
        if (groupState == kLayHidden || layerState == kLayHidden)
            color = att.GetBackColor();
        else if (groupState == kLayReference || layerState == kLayReference)
            color = att.GetGrayColor();
        if (dcol != 0) color = dcol;
        g.GPenSet(color, 0, 1);
    } else {
        g.GLPenSet(lay, e.att.nPenColor, 1, 0, dcol);
    }
    if (e.att.nPenStyle > 100)
        return g.GLSolidArc(e.att.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x,
                            e.DPoint2_y, e.DPoint3_x, e.DPoint3_y);
    if (SamePoint(e.end_x, e.end_y, e.DPoint2_x, e.DPoint2_y) &&
        SamePoint(e.end_x, e.end_y, e.DPoint3_x, e.DPoint3_y)) {
        // A solid whose last three corners coincide is a thick line.
        g.GLPenSet(PenWidth(g.att(), e.att));
        return g.GLLine(e.start_x, e.start_y, e.end_x, e.end_y);
    }
    g.GPt = {{e.start_x, e.start_y},
             {e.end_x, e.end_y},
             {e.DPoint2_x, e.DPoint2_y},
             {e.DPoint3_x, e.DPoint3_y}};
    g.GLRotTpd();
    const std::vector<TDPoint> corners = g.GPt;
    const int result = g.GLSolid();
    if (g.print().print) {
        // A printed solid's edge is stroked with the finest line in its colour.
        g.GLPenSet(kPrintDotMm);
        g.GPt = corners;
        g.GPt.push_back(corners.front());
        g.GLPolyline();
    }
    g.GPt.clear();
    return result;
}

} // namespace qelt
