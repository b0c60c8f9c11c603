#pragma once
// Inflating the gzip-compressed images embedded in JWW drawings.

#include <QString>
#include <cstdint>

namespace qelt {

// An embedded image is a picture of a drawing sheet; no real one inflates to anything near
// this. The bound keeps a gzip bomb from filling the disk.
inline constexpr int64_t kMaxInflatedImageBytes = int64_t(256) << 20;

// Inflates the gzip file source into target (created or overwritten), writing at most maxBytes.
// On any failure — unreadable source, damaged or truncated stream, output beyond maxBytes —
// the partial target is removed and the result is false.
bool InflateGzipFile(const QString& source, const QString& target, int64_t maxBytes);

} // namespace qelt
