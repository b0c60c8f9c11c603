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

} // namespace qelt
