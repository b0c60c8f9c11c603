#include "formats/GzipFile.h"

#include <QFile>
#include <vector>
#include <zlib.h>

namespace qelt {
namespace {

constexpr size_t kBufferSize = size_t(1) << 20;
constexpr int kGzipWindowBits = 15 + 16; // largest window, gzip framing only

class Inflater {
public:
    Inflater() { ok_ = inflateInit2(&zs_, kGzipWindowBits) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&zs_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream& stream() { return zs_; }

private:
    z_stream zs_{};
    bool ok_ = false;
};

bool inflateInto(QFile& in, QFile& out, int64_t maxBytes) {
    Inflater inflater;
    if (!inflater.ok()) return false;
    z_stream& zs = inflater.stream();
    std::vector<unsigned char> input(kBufferSize), output(kBufferSize);
    int64_t written = 0;
    for (;;) {
        if (zs.avail_in == 0) {
            const qint64 n = in.read(reinterpret_cast<char*>(input.data()), qint64(input.size()));
            if (n <= 0) return false; // the stream ended before its end mark
            zs.next_in = input.data();
            zs.avail_in = static_cast<uInt>(n);
        }
        zs.next_out = output.data();
        zs.avail_out = static_cast<uInt>(output.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) return false;
        const qint64 produced = qint64(output.size() - zs.avail_out);
        written += produced;
        if (written > maxBytes) return false;
        if (out.write(reinterpret_cast<const char*>(output.data()), produced) != produced)
            return false;
        if (rc == Z_STREAM_END) return out.flush();
    }
}

} // namespace

bool InflateGzipFile(const QString& source, const QString& target, int64_t maxBytes) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Removing first and then creating exclusively never follows a link left at the target.
    QFile::remove(target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    if (inflateInto(in, out, maxBytes)) return true;
    out.close();
    out.remove();
    return false;
}

} // namespace qelt
