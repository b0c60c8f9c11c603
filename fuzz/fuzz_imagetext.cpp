// The text that places an image ("^@BM" name "," w "," h …) and the plain file name an embedded
// image is unpacked under.

#include "formats/JwwData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString s =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString file;
    double w = 0, h = 0, drx = 0, dry = 0, drr = 0, dan = 0;
    int i1 = 0, i2 = 0, i3 = 0;
    qelt::ParseImageText(s, file, w, h, drx, dry, drr, dan, i1, i2, i3);
    const QString name = qelt::TJwwData::BindImageFileName(file.isEmpty() ? s : file);
    // Whatever the stored name, the unpacked file stays inside the image folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        __builtin_trap();
    return 0;
}
