// A JWW drawing read from bytes: header, tables, the object stream, block definitions, the block
// tree and the list of embedded images (read past, not written).

#include "formats/JwwData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelt::TJwwData jww;
    jww.BindImageExr = true;
    jww.FileInBytes(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
