#pragma once
// Small pieces the model's conversions share.

#include "formats/JwwTypes.h"

namespace qelt {

// A record of a dimension carries the dimension's group and layer, not its own.
template <typename R> R WithLayerOf(R r, const TEntJwwAttr& owner) {
    r.att.lGroup = owner.lGroup;
    r.att.nGLayer = owner.nGLayer;
    r.att.nLayer = owner.nLayer;
    return r;
}

// The layer of a record: group × 16 + layer.
inline int32_t LayOf(const TEntJwwAttr& a) {
    return a.nGLayer * 16 + a.nLayer;
}

// A text record as the text drawer takes it: a vertical text (sFlg 0x20) swaps its height and
// width and asks for vertical writing with "@" before its font; the style class is carried in
// the ten-thousands of the text type.
struct MojiArgs {
    double h, w;
    int Ftyp;
    QString font;
};
inline MojiArgs MojiArgsOf(const TEntJwwMoji& e) {
    const bool vertical = (e.att.sFlg & kMojiVerticalFlag) != 0;
    const uint32_t type = e.nMojiShu;
    const int style = type >= 30000 ? 3 : type >= 20000 ? 1 : type >= 10000 ? 2 : 0;
    return {vertical ? e.dSizeX : e.dSizeY, vertical ? e.dSizeY : e.dSizeX, style,
            vertical ? QLatin1Char('@') + e.strFontName : e.strFontName};
}

} // namespace qelt
