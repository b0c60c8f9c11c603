// Conversion of the DOS version's kinds: JWC drawings and JWK figures. Both carry only
// single-precision lines, arcs, texts and points with one-byte attributes; the model starts from
// a new JWW drawing's tables and takes over what the file has.

#include "model/JwData.h"

#include "util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;
// JWC texts are shown in this font; the DOS files name none.
constexpr const char16_t* kDosFont = u"ＭＳ ゴシック";
// A JWC drawing has 101 temporary points, numbered from 1.
constexpr int kLastVten = 100;
// The smallest JWK scale taken; smaller ones (and what is no number) would divide by nothing.
constexpr double kMinJwkScale = 1e-6;

// `lay` holds the layer group in its upper and the layer in its lower 4 bits.
TEntJwwAttr DosAttr(uint8_t typ, uint8_t col, uint8_t lay) {
    TEntJwwAttr a;
    a.nPenStyle = typ;
    a.nPenColor = col;
    a.nLayer = lay & 0x0F;
    a.nGLayer = lay >> 4;
    return a;
}

// Layer and group states from the DOS flags: hidden unless displayed, display only unless
// searchable, else normal — or current for the write layer.
int32_t DosState(uint8_t dispF, uint8_t srchF, bool current) {
    if (dispF == 0) return 0;
    if (srchF == 0) return 1;
    return current ? 3 : 2;
}

// The header may claim more records than a damaged file held; the reader's list has what it
// could read.
template <typename R> qsizetype Count(int32_t claimed, const QList<R>& list) {
    return std::clamp<qsizetype>(claimed, 0, list.size());
}

} // namespace

void TJwData::SetDosMojiTypes(const QList<TEntJwcMojiType>& types) {
    for (int k = 0; k < EntMoj.size() && k + 1 < types.size(); ++k) {
        const TEntJwcMojiType& t = types[k + 1]; // in 0.1 mm
        EntMoj[k] = {t.width * 0.1, t.height * 0.1, t.dist * 0.1, t.penNo};
    }
}

template <typename Reader> bool TJwData::ConvertDosEntities(const Reader& dos, double unit) {
    const auto& h = dos.Enthd;
    const qsizetype lines = Count(h.lineCount, dos.EntLine);
    const qsizetype arcs = Count(h.arcCount, dos.EntArc);
    const qsizetype texts = Count(h.mojiCount, dos.EntMoji);
    const qsizetype points = Count(h.tenCount, dos.EntTen);
    ReserveMore(lines, arcs, points + kLastVten, texts, 0);

    for (qsizetype i = 0; i < lines; ++i) {
        const TEntJwcLine& e = dos.EntLine[i];
        const TEntJwwLine r{DosAttr(e.typ, e.col, e.lay), e.x1 / unit, e.y1 / unit, e.x2 / unit,
                            e.y2 / unit};
        if (!AddLine(r, -1, static_cast<int32_t>(i))) return false;
    }
    for (qsizetype i = 0; i < arcs; ++i) {
        const TEntJwcArc2& e = dos.EntArc[i];
        const double sweep = NormalizeDegrees(double(e.et) - double(e.st));
        TEntJwwEnko r;
        r.att = DosAttr(e.typ, e.col, e.lay);
        r.start_x = e.x / unit;
        r.start_y = e.y / unit;
        r.dHankei = e.r / unit;
        r.dHenpeiRitsu = e.h;
        r.radKaishiKaku = e.st * kDegToRad;
        r.radEnkoKaku = sweep * kDegToRad;
        r.radKatamukiKaku = e.tt * kDegToRad;
        r.bZenEnFlg = std::fabs(sweep) < 1e-10 ? 1 : 0; // the same start and end: a full ellipse
        if (!AddEnko(r, -1, static_cast<int32_t>(i))) return false;
    }
    const QString font = QString::fromUtf16(kDosFont);
    for (qsizetype i = 0; i < texts; ++i) {
        const TEntJwcMoji2& e = dos.EntMoji[i];
        const int t = e.no >= 1 && e.no <= 10 ? e.no - 1 : 0; // others fall back to type 1
        const TEntJwwMojiType& type = EntMoj[t];
        TEntJwwMoji r;
        r.att = DosAttr(1, 0, e.lay);
        r.att.nPenColor = static_cast<uint16_t>(type.anMojiCol);
        r.att.sFlg = (e.flg1 & kJwcMojiVerticalFlag) ? kMojiVerticalFlag : 0;
        r.start_x = e.x1 / unit;
        r.start_y = e.y1 / unit;
        r.end_x = e.x2 / unit;
        r.end_y = e.y2 / unit;
        r.nMojiShu = static_cast<uint32_t>(t + 1);
        r.dSizeX = type.adMojiX;
        r.dSizeY = type.adMojiY;
        r.dKankaku = type.adMojiD;
        r.degKakudo = VectorAngle(r.end_x - r.start_x, r.end_y - r.start_y) / kDegToRad;
        r.strFontName = font;
        r.str = e.s;
        if (!AddMoji(r, -1, static_cast<int32_t>(i))) return false;
    }
    for (qsizetype i = 0; i < points; ++i) {
        const TEntJwcTen& e = dos.EntTen[i];
        const TEntJwwTen r{DosAttr(1, e.col, e.lay), e.x / unit, e.y / unit, 0, 0, 0, 1};
        if (!AddTen(r, -1, static_cast<int32_t>(i))) return false;
    }
    return true;
}

void TJwData::JwcToJw(const TJwcData& JWC) {
    JwwToInit();
    const TEntJwcHeader& h = JWC.Enthd;
    const int groups = std::min<int>(EntLgrp.size(), JWC.EntLgrp.size());
    for (int i = 0; i < groups; ++i) {
        const TEntJwcLayerGroup& g = JWC.EntLgrp[i];
        EntLgrp[i] = {DosState(g.dispF, g.srchF, i == h.wLayNo / 16), g.w_lay & 0x0F, g.scale, 0,
                      g.name};
    }
    const int layers = std::min<int>(EntLay.size(), JWC.EntLay.size());
    for (int j = 0; j < layers; ++j) {
        const TEntJwcLayer& l = JWC.EntLay[j];
        // A group's write-layer byte names the whole layer number.
        const bool current = j / 16 < JWC.EntLgrp.size() && j == JWC.EntLgrp[j / 16].w_lay;
        EntLay[j] = {DosState(l.dispF, l.srchF, current), 0, l.name};
    }
    SetDosMojiTypes(JWC.EntMjtp);
    if (!ConvertDosEntities(JWC, 1.0)) return;

    // Temporary points, numbered from 1; SrcENo keeps that number.
    const int vtens = std::min<int>({h.vtenCount, kLastVten, int(JWC.EntVten.size()) - 1});
    for (int k = 1; k <= vtens; ++k) {
        const TEntJwcVten& e = JWC.EntVten[k];
        const TEntJwwTen r{DosAttr(1, 2, e.lay), e.x, e.y, 1, 0, 0, 1};
        if (!AddTen(r, -1, k)) return;
    }
}

void TJwData::JwkToJw(const TJwkData& JWK) {
    JwwToInit();
    // Figures are drawn full size; the model keeps paper millimetres.
    double scale = JWK.Enthd.scale;
    if (!(scale > kMinJwkScale)) scale = kMinJwkScale;
    for (TEntJwwLayerGroup& g : EntLgrp)
        g.adScale = scale;
    SetDosMojiTypes(JWK.EntMjtp);
    ConvertDosEntities(JWK, scale);
}

} // namespace qelt
