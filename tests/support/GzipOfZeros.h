#pragma once
// A gzip stream of many zero bytes: the smallest file that inflates the most, for drawings
// whose embedded pictures would fill the disk.

#include <QByteArray>
#include <cstdint>

namespace qelt::testing {

// What the stream's trailer says of its size: the truth, or 0, as a bomb that hides its size
// from a reader checking the trailer before inflating (zlib then fails it at the end).
enum class GzipTrailer { Honest, ClaimsNothing };

// The gzip stream of `size` zero bytes (about a thousandth of it), compressed a mebibyte at a
// time so that the zeros are never held whole.
QByteArray GzipOfZeros(int64_t size, GzipTrailer trailer = GzipTrailer::Honest);

} // namespace qelt::testing
