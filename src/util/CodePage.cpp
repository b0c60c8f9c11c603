#include "util/CodePage.h"

#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace qelt {
namespace {

constexpr const char* kCodePage = "CP932";
// QString's storage order, so that iconv reads and writes QChar arrays directly.
constexpr const char* kUtf16 =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// Opening a descriptor makes glibc look up and load its gconv module, which costs far more
// than converting the short strings of a drawing; each thread keeps one per direction.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as far as possible; returns 0 when all input is consumed, else errno.
    int run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        char* inPtr = const_cast<char*>(in); // iconv never writes through it
        const size_t rc = iconv(cd_, &inPtr, &inLeft, &out, &outLeft);
        in = inPtr;
        return rc == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter c(kUtf16, kCodePage);
    return c;
}

Converter& encoder() {
    thread_local Converter c(kCodePage, kUtf16);
    return c;
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

// Growable output buffer over a QByteArray that iconv writes into.
class Sink {
public:
    explicit Sink(qsizetype capacity) { data_.resize(std::max<qsizetype>(capacity, 16)); }
    char*& pos() { return pos_; }
    size_t& left() { return left_; }
    void start() {
        pos_ = data_.data();
        left_ = static_cast<size_t>(data_.size());
    }
    void grow() {
        const qsizetype used = pos_ - data_.data();
        data_.resize(data_.size() * 2);
        pos_ = data_.data() + used;
        left_ = static_cast<size_t>(data_.size() - used);
    }
    void put(const char* bytes, size_t n) {
        while (left_ < n)
            grow();
        std::copy(bytes, bytes + n, pos_);
        pos_ += n;
        left_ -= n;
    }
    QByteArray take() {
        data_.truncate(pos_ - data_.data());
        return std::move(data_);
    }

private:
    QByteArray data_;
    char* pos_ = nullptr;
    size_t left_ = 0;
};

} // namespace

bool IsAsciiText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString DecodeCp932(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);

    Converter& conv = decoder();
    const char16_t replacement = u'\uFFFD';
    // Every code-page-932 character, valid or not, gives at most one UTF-16 unit.
    Sink sink(bytes.size() * 2);
    sink.start();
    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    if (!conv.valid()) inLeft = 0; // no converter: nothing but the replacement below
    conv.reset();
    while (inLeft > 0) {
        const int err = conv.run(in, inLeft, sink.pos(), sink.left());
        if (err == 0) break;
        if (err == E2BIG) {
            sink.grow();
            continue;
        }
        // EILSEQ (bad lead or trail byte) or EINVAL (lead byte at the end): skip one byte
        // only, so that a bad lead byte does not swallow the ASCII character after it.
        sink.put(reinterpret_cast<const char*>(&replacement), sizeof replacement);
        ++in;
        --inLeft;
        conv.reset();
    }
    if (!conv.valid()) {
        for (char b : bytes) {
            const char16_t u = static_cast<unsigned char>(b) < 0x80 ? char16_t(b) : replacement;
            sink.put(reinterpret_cast<const char*>(&u), sizeof u);
        }
    }
    const QByteArray units = sink.take();
    return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
}

QByteArray EncodeCp932(QStringView text) {
    if (IsAsciiText(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        std::transform(text.begin(), text.end(), out.begin(),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return out;
    }

    Converter& conv = encoder();
    Sink sink(text.size() * 2);
    sink.start();
    const char* begin = reinterpret_cast<const char*>(text.utf16());
    const char* in = begin;
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    conv.reset();
    while (inLeft > 0 && conv.valid()) {
        const int err = conv.run(in, inLeft, sink.pos(), sink.left());
        if (err == 0) break;
        if (err == E2BIG) {
            sink.grow();
            continue;
        }
        // One "?" per character: a valid surrogate pair is skipped as a whole.
        const qsizetype unit = (in - begin) / 2;
        const bool pair = unit + 1 < text.size() && text[unit].isHighSurrogate() &&
                          text[unit + 1].isLowSurrogate();
        const size_t skip = std::min<size_t>(pair ? 4 : 2, inLeft);
        sink.put("?", 1);
        in += skip;
        inLeft -= skip;
        conv.reset();
    }
    if (!conv.valid()) {
        for (QChar c : text) {
            const char b = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
            sink.put(&b, 1);
        }
    }
    return sink.take();
}

} // namespace qelt
