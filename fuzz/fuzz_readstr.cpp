// The length-prefixed strings of the object stream (code page 932 or UTF-16, cut at a NUL),
// read one after another until the bytes run out.

#include "formats/ByteCursor.h"
#include "formats/JwObjectStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelt::ByteCursor in(QByteArrayView(data, static_cast<qsizetype>(size)));
    bool utf16 = false;
    bool clean = false;
    while (!in.atEnd()) {
        const qsizetype before = in.pos();
        const QString s = clean ? qelt::ReadStrClean(in, utf16) : qelt::ReadStr(in, utf16);
        if (in.pos() == before) __builtin_trap(); // a string that consumes nothing would loop
        clean = !clean && s.size() % 2 == 0;      // the data picks the reader of the next string
    }
    return 0;
}
