/*
 * Compresses `size` zero bytes into a gzip stream by feeding zlib the same mebibyte of zeros pass
 * after pass and collecting its output in 64 KiB chunks. The last pass finishes the stream. With
 * ClaimsNothing, the trailer's size field is then zeroed.
 */
#include "support/GzipOfZeros.h"

#include <algorithm>
#include <zlib.h>

namespace qelt::testing {

QByteArray GzipOfZeros(int64_t size, GzipTrailer trailer) {
    z_stream zs{};
    // Window bits 15 + 16 ask zlib for the gzip wrapper. If setup fails, the result is empty.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char chunk[1 << 16];
    for (int64_t left = size;;) {
        const int64_t n = std::min<int64_t>(left, zeros.size());
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = static_cast<uInt>(n);
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk);
            zs.avail_out = sizeof chunk;
            rc = deflate(&zs, flush);
            out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&zs);
    // A gzip trailer ends with the input size modulo 2^32 in four bytes. Zeroing them leaves the
    // CRC before them as it was.
    if (trailer == GzipTrailer::ClaimsNothing) out.replace(out.size() - 4, 4, QByteArray(4, '\0'));
    return out;
}

} // namespace qelt::testing
