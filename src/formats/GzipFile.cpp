#include "formats/GzipFile.h"

#include <QFile>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace qelt {
namespace {

constexpr size_t kBufferSize = size_t(1) << 20;
constexpr int kGzipWindowBits = 15 + 16; // largest window, gzip framing only
// zlib counts its input in 32-bit units; a longer stream is fed in pieces.
constexpr qsizetype kMaxInputPiece = qsizetype(1) << 30;

class Inflater {
public:
    Inflater() { ok_ = inflateInit2(&zs_, kGzipWindowBits) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&zs_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream& stream() { return zs_; }

private:
    z_stream zs_{};
    bool ok_ = false;
};

// Inflates into out; result.written counts what reached the file, even on failure.
InflateResult inflateInto(QByteArrayView in, QFile& out, int64_t maxBytes) {
    InflateResult result;
    Inflater inflater;
    if (!inflater.ok()) return result;
    z_stream& zs = inflater.stream();
    std::vector<unsigned char> output(kBufferSize);
    qsizetype fed = 0;
    for (;;) {
        if (zs.avail_in == 0) {
            const qsizetype n = std::min(in.size() - fed, kMaxInputPiece);
            if (n <= 0) return result; // the stream ended before its end mark
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
            zs.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        zs.next_out = output.data();
        zs.avail_out = static_cast<uInt>(output.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) return result;
        // What would pass the bound is not written at all.
        const qint64 produced = qint64(output.size() - zs.avail_out);
        if (result.written + produced > maxBytes) {
            result.tooLarge = true;
            return result;
        }
        const qint64 put = out.write(reinterpret_cast<const char*>(output.data()), produced);
        result.written += std::max<qint64>(put, 0);
        if (put != produced) return result;
        if (rc == Z_STREAM_END) {
            result.ok = out.flush();
            return result;
        }
    }
}

// The size a gzip stream's trailer gives for its data (modulo 2^32); -1 when the bytes do not
// start as gzip or are too short to have a trailer.
int64_t trailerSize(QByteArrayView gz) {
    constexpr qsizetype kSmallestStream = 18; // 10-byte header, empty block, 8-byte trailer
    if (gz.size() < kSmallestStream || uchar(gz[0]) != 0x1f || uchar(gz[1]) != 0x8b) return -1;
    const auto* end = reinterpret_cast<const unsigned char*>(gz.data() + gz.size());
    return int64_t(end[-4]) | int64_t(end[-3]) << 8 | int64_t(end[-2]) << 16 |
           int64_t(end[-1]) << 24;
}

} // namespace

InflateResult InflateGzipBytes(QByteArrayView source, const QString& target, int64_t maxBytes) {
    // zlib checks the trailer's size against what it inflated, so a stream (one member, as
    // Jw_cad writes) whose trailer gives more than maxBytes could never finish within it:
    // nothing is written for it. A trailer that lies is caught by the bound while inflating.
    if (trailerSize(source) > maxBytes) return {};
    QFile out(target);
    // NewOnly creates with O_EXCL, which never follows a link left at the target.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {};
    const InflateResult result = inflateInto(source, out, maxBytes);
    if (!result.ok) {
        out.close();
        out.remove();
    }
    return result;
}

} // namespace qelt
