// Conversion of the Windows kinds (JWW drawings, JWS figures): tables, the main entity list with
// its dimensions decomposed, then the block tree expanded (JwBlockExpand.cpp).

#include "model/JwConvertParts.h"
#include "model/JwData.h"

#include "formats/JwsData.h"

#include <algorithm>
#include <cmath>

namespace qelt {

namespace {

double LineLength(const TEntJwwLine& l) {
    return std::hypot(l.end_x - l.start_x, l.end_y - l.start_y);
}

// The record at index i of a reader's list, or null for an entry that points nowhere.
template <typename R> const R* At(const QList<R>& list, int32_t i) {
    return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

// Copies as many records as both lists hold.
template <typename R> void CopyTable(QList<R>& to, const QList<R>& from) {
    const qsizetype n = std::min(to.size(), from.size());
    for (qsizetype i = 0; i < n; ++i)
        to[i] = from[i];
}

} // namespace

void TJwData::JwwToJw(const TJwwData& JWW) {
    // Defaults under the copy keep the tables whole should a damaged reader hold fewer records.
    JwwToInit();
    CopyTable(EntLgrp, JWW.EntLgrp);
    CopyTable(EntLay, JWW.EntLay);
    CopyTable(EntCol, JWW.EntCol);
    CopyTable(EntLtp1, JWW.EntLtp1);
    CopyTable(EntLtp2, JWW.EntLtp2);
    CopyTable(EntLtp3, JWW.EntLtp3);
    CopyTable(EntColS, JWW.EntColS);
    CopyTable(EntLtpS, JWW.EntLtpS);
    CopyTable(EntMoj, JWW.EntMoj);
    ConvertEntitiesAndBlocks(JWW);
}

// A figure has no tables but its layer groups' scales (with state, write layer and name as its
// reader sets them); layers, colours, line types and text types stay at the defaults.
void TJwData::JwsToJw(const TJwsData& JWS) {
    JwwToInit();
    CopyTable(EntLgrp, JWS.EntLgrp);
    ConvertEntitiesAndBlocks(JWS);
}

// The dimension's line and text; with SXF mode also its extension lines of some length and its
// points of some scale. Its other two points are never drawn.
bool TJwData::AddSunpo(const TEntJwwSunpo& e, int32_t SrcENo) {
    if (!AddLine(WithLayerOf(e.Sen, e.att), -1, SrcENo)) return false;
    if (!AddMoji(WithLayerOf(e.Moji, e.att), -1, SrcENo)) return false;
    if (e.bSxfMode == 0) return true;
    for (const TEntJwwLine* l : {&e.Ho1, &e.Ho2})
        if (LineLength(*l) > 1e-10 && !AddLine(WithLayerOf(*l, e.att), -1, SrcENo)) return false;
    for (const TEntJwwTen* t : {&e.Te1, &e.Te2})
        if (t->dBairitsu > 1e-10 && !AddTen(WithLayerOf(*t, e.att), -1, SrcENo)) return false;
    return true;
}

void TJwData::ConvertEntities(const JwEntityLists& src) {
    for (qsizetype i = 0; i < src.EntNo.size(); ++i) {
        const TEntJwwNo& n = src.EntNo[i];
        const auto si = static_cast<int32_t>(i);
        bool ok = true;
        switch (n.EntType) {
        case JwwKind::Line:
            if (const auto* e = At(src.EntLine, n.EntNo)) ok = AddLine(*e, -1, si);
            break;
        case JwwKind::Enko:
            if (const auto* e = At(src.EntEnko, n.EntNo)) ok = AddEnko(*e, -1, si);
            break;
        case JwwKind::Ten:
            if (const auto* e = At(src.EntTen, n.EntNo)) ok = AddTen(*e, -1, si);
            break;
        case JwwKind::Moji:
            if (const auto* e = At(src.EntMoji, n.EntNo)) ok = AddMoji(*e, -1, si);
            break;
        case JwwKind::Sunpo:
            if (const auto* e = At(src.EntSunpo, n.EntNo)) ok = AddSunpo(*e, si);
            break;
        case JwwKind::Solid:
            if (const auto* e = At(src.EntSolid, n.EntNo)) ok = AddSolid(*e, -1, si);
            break;
        default: // block insertions are expanded from the block tree
            break;
        }
        if (!ok) return; // the model is full
    }
}

} // namespace qelt
