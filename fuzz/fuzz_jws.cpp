// A JWS figure read from bytes: the fixed header, then the object stream JWW files share.

#include "formats/JwsData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelt::TJwsData jws;
    jws.FileInBytes(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
