// A DOS-version JWK figure read from bytes: header blocks, fixed-point records and the pool.

#include "formats/JwkData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelt::TJwkData jwk;
    jwk.FileInBytes(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
