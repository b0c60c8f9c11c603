/*
 * Returns every bundled sample paired with the file name it is written under, building each file's
 * bytes afresh on every call by running that sample's own generator.
 */
#include "samples/BundledSamples.h"

namespace qelt::samples {

QList<SampleFile> BundledSamples() {
    return {
        {QStringLiteral("floor-plan.jww"), FloorPlanJww()},
        {QStringLiteral("legend-lines.jww"), LegendLinesJww()},
        {QStringLiteral("legend-texts.jww"), LegendTextsJww()},
        {QStringLiteral("kitchen.jws"), KitchenJws()},
        {QStringLiteral("elevation.jwc"), ElevationJwc()},
        {QStringLiteral("chair.jwk"), ChairJwk()},
    };
}

} // namespace qelt::samples
