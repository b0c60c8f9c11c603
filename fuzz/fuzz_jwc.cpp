// A DOS-version JWC drawing read from bytes: text-coded header blocks, tables, entity records
// and the string pool addressed by segment and offset.

#include "formats/JwcData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelt::TJwcData jwc;
    jwc.FileInBytes(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
