#pragma once
// Test-only writer of JWS figures: the fixed 452-byte header, then the JWW object stream.

#include "formats/JwObjectStream.h"
#include "support/JwwWriter.h"

#include <QByteArray>
#include <array>
#include <optional>

namespace qelt::testing {

struct JwsFixture {
    int32_t version = 700;
    double baseX = 0, baseY = 0;
    std::array<double, 16> scales{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    JwEntityLists lists;
    StrForm strings = StrForm::Auto;
    std::optional<int64_t> claimedEntities;
    std::optional<int64_t> claimedBlockDefs;
};

// The offset of the object stream in every JWS file.
inline constexpr qsizetype kJwsHeaderSize = 452;

QByteArray BuildJws(const JwsFixture& f);

} // namespace qelt::testing
