#pragma once
// Inflating the gzip-compressed images embedded in JWW drawings.

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace qelt {

// An embedded image is a picture of a drawing sheet; no real one inflates to anything near
// this. The bound keeps a gzip bomb from filling the disk.
inline constexpr int64_t kMaxInflatedImageBytes = int64_t(256) << 20;

struct InflateResult {
    bool ok = false;
    // Bytes written into the target, counting those of a partial file that was removed again.
    int64_t written = 0;
    // Whether it failed on reaching maxBytes while inflating (not when refused beforehand).
    bool tooLarge = false;
};

// Inflates the gzip stream `source` into a new file `target`, writing at most maxBytes. The
// target is created exclusively: an existing file or link there is left alone and fails the
// call. On any failure — damaged or truncated stream, output beyond maxBytes, a failed write —
// the partial target is removed and ok is false. A stream whose trailer announces more than
// maxBytes is refused before anything is written.
InflateResult InflateGzipBytes(QByteArrayView source, const QString& target, int64_t maxBytes);

} // namespace qelt
