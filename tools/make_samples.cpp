// qelt-make-samples FOLDER: writes the bundled sample drawings into FOLDER (samples/ of the
// source tree when they are regenerated for a commit).

#include "samples/BundledSamples.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: qelt-make-samples FOLDER\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "qelt-make-samples: cannot make %s\n", argv[1]);
        return 2;
    }
    for (const qelt::samples::SampleFile& sample : qelt::samples::BundledSamples()) {
        QFile out(folder.filePath(sample.name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(sample.bytes) != sample.bytes.size() || !out.flush()) {
            std::fprintf(stderr, "qelt-make-samples: cannot write %s: %s\n",
                         qPrintable(out.fileName()), qPrintable(out.errorString()));
            return 2;
        }
        std::printf("%s  %lld bytes\n", qPrintable(out.fileName()),
                    static_cast<long long>(sample.bytes.size()));
    }
    return 0;
}
