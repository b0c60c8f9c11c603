#pragma once
// Byte-exact pictures for the samples: PNG files and gzip files whose bytes depend on nothing
// but their content. Both use stored (uncompressed) deflate blocks, so no compressor version
// can change a committed sample.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>

namespace qelt::samples {

// An 8-bit RGB PNG of width × height pixels; pixel(x, y) gives 0x00RRGGBB, y from the top.
QByteArray PngBytes(int width, int height, const std::function<uint32_t(int x, int y)>& pixel);

// The bytes as a gzip file.
QByteArray StoredGzip(QByteArrayView plain);

} // namespace qelt::samples
