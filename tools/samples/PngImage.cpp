/*
 * Builds PNG and gzip files by hand, using only zlib's checksum functions. PngBytes samples the
 * pixel callback row by row and wraps the raw scanlines in a zlib stream of stored deflate blocks
 * with an Adler-32 trailer. It then frames that stream as IHDR, IDAT and IEND chunks, each one
 * length-prefixed and closed by a CRC-32. StoredGzip puts the same stored blocks behind a fixed
 * gzip header and a CRC and size trailer.
 */
#include "samples/PngImage.h"

#include <algorithm>
#include <zlib.h>

namespace qelt::samples {
namespace {

// Most significant byte first, as PNG stores chunk lengths, image sizes, CRCs and the Adler-32
// trailer.
void Be32(QByteArray& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// Least significant byte first, as the gzip trailer stores its CRC and input size.
void Le32(QByteArray& out, uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

// A seed of 0 starts a fresh CRC-32; a previous result can be passed to continue it over more
// bytes.
uint32_t Crc(QByteArrayView bytes, uint32_t crc = 0) {
    return uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Deflate data made of stored blocks of at most 65535 bytes.
QByteArray StoredBlocks(QByteArrayView plain) {
    QByteArray out;
    qsizetype at = 0;
    // A do-while, so empty input still yields one final block of length 0 and the stream is
    // properly ended.
    do {
        const qsizetype n = std::min<qsizetype>(plain.size() - at, 0xFFFF);
        // For 70000 bytes this gives a block of 65535 bytes with first byte 0, then a block of
        // 4465 bytes with first byte 1.
        out.append(char(at + n == plain.size() ? 1 : 0)); // BFINAL, BTYPE 00
        out.append(char(n & 0xFF)).append(char(n >> 8));
        // NLEN, the one's complement of LEN, low byte first; for n = 0xFFFF it is 00 00.
        out.append(char(~n & 0xFF)).append(char((~n >> 8) & 0xFF));
        out.append(plain.data() + at, n);
        at += n;
    } while (at < plain.size());
    return out;
}

void Chunk(QByteArray& png, const char* type, const QByteArray& data) {
    Be32(png, uint32_t(data.size()));
    // The CRC covers the four type letters and the data, but not the length.
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    Be32(png, Crc(typed));
}

} // namespace

QByteArray PngBytes(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
    QByteArray raw;
    // Each row is one filter byte plus three bytes a pixel, so 96 × 64 pixels need 64 × 289 =
    // 18496 bytes.
    raw.reserve(qsizetype(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            raw.append(char(rgb >> 16)).append(char(rgb >> 8)).append(char(rgb));
        }
    }
    // CMF 0x78 is deflate with a 32K window. FLG 0x01 makes 0x7801 = 30721 = 31 × 991, as the zlib
    // header check requires.
    QByteArray zlib("\x78\x01", 2);
    zlib.append(StoredBlocks(raw));
    Be32(zlib,
         uint32_t(adler32(1, reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size()))));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    Be32(header, uint32_t(width));
    Be32(header, uint32_t(height));
    header.append("\x08\x02\x00\x00\x00",
                  5); // 8 bits, RGB, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    return png;
}

QByteArray StoredGzip(QByteArrayView plain) {
    // Magic, deflate, no flags, no time stamp, no extra flags, unknown system.
    QByteArray gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    gz.append(StoredBlocks(plain));
    Le32(gz, Crc(plain));
    Le32(gz, uint32_t(plain.size()));
    return gz;
}

} // namespace qelt::samples
