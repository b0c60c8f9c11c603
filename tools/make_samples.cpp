// qelt-make-samples FOLDER: writes the bundled sample drawings into FOLDER (samples/ of the
// source tree when they are regenerated for a commit).
// qelt-make-samples --large FILE: writes a generated drawing of about 57 MB, for timing.

#include "samples/BundledSamples.h"
#include "support/LargeJwwDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
        out.flush()) {
        std::printf("%s  %lld bytes\n", qPrintable(path), static_cast<long long>(bytes.size()));
        return true;
    }
    std::fprintf(stderr, "qelt-make-samples: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(out.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--large") == 0)
        return Write(QFile::decodeName(argv[2]), qelt::testing::GenerateLargeJww()) ? 0 : 2;
    if (argc != 2) {
        std::fprintf(stderr, "Usage: qelt-make-samples FOLDER | --large FILE\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "qelt-make-samples: cannot make %s\n", argv[1]);
        return 2;
    }
    for (const qelt::samples::SampleFile& sample : qelt::samples::BundledSamples())
        if (!Write(folder.filePath(sample.name), sample.bytes)) return 2;
    return 0;
}
