#pragma once
// A bounds-checked little-endian cursor over a file held in memory.
//
// Jw_cad's readers were written against a stream whose reads simply transfer fewer bytes at the
// end of the file. The cursor keeps that behaviour exactly: an unchecked read transfers what is
// left (nothing at the end) into the field's low-order bytes and leaves the rest of the field as
// it was; a checked read throws JwIoError when it transfers nothing.

#include <QByteArrayView>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace qelt {

// The reader errors of the format ("JWW-Header Error", "File I/O Error", ...). They are
// thrown and caught inside the readers only.
class JwIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kFileIoError = "File I/O Error";

class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView data) : data_(data) {}

    qsizetype pos() const { return pos_; }
    qsizetype size() const { return data_.size(); }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    void seek(qsizetype pos) { pos_ = std::clamp<qsizetype>(pos, 0, data_.size()); }
    // Whether some read or skip wanted more bytes than were left: the file was cut short even
    // where the format's reading goes on as if nothing happened.
    bool cutShort() const { return cutShort_; }
    // For a reader that stops on its own at the end where the format promised more.
    void noteCutShort() { cutShort_ = true; }

    // Advances by up to n bytes; returns how many were skipped.
    qsizetype skip(qsizetype n) {
        const qsizetype k = std::clamp<qsizetype>(n, 0, remaining());
        cutShort_ = cutShort_ || k < n;
        pos_ += k;
        return k;
    }

    // The next up to n bytes, consumed.
    QByteArrayView take(qsizetype n) {
        const qsizetype start = pos_;
        return data_.sliced(start, skip(n));
    }

    // Unchecked read of one little-endian number; returns the bytes transferred.
    template <typename T>
    requires std::is_arithmetic_v<T> qsizetype read(T& field) {
        using Bits = std::conditional_t<
            sizeof(T) == 1, uint8_t,
            std::conditional_t<sizeof(T) == 2, uint16_t,
                               std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        static_assert(sizeof(Bits) == sizeof(T));
        Bits bits = std::bit_cast<Bits>(field);
        const qsizetype n = std::min<qsizetype>(sizeof(T), remaining());
        cutShort_ = cutShort_ || n < qsizetype(sizeof(T));
        for (qsizetype i = 0; i < n; ++i) {
            const Bits byte = static_cast<uint8_t>(data_[pos_ + i]);
            bits = static_cast<Bits>(bits & ~(Bits(0xFF) << (8 * i)));
            bits = static_cast<Bits>(bits | (byte << (8 * i)));
        }
        pos_ += n;
        field = std::bit_cast<T>(bits);
        return n;
    }

    // Checked read: a read that transfers nothing is the format's "File I/O Error".
    template <typename T>
    requires std::is_arithmetic_v<T>
    void readChecked(T& field) {
        if (read(field) == 0) throw JwIoError(kFileIoError);
    }

    // Reads and returns a number that starts at zero (unchecked).
    template <typename T>
    requires std::is_arithmetic_v<T> T get() {
        T v{};
        read(v);
        return v;
    }

    // Unchecked read of a fixed block: copies up to n bytes into dst and returns how many were
    // transferred; the bytes of dst past that count are left as they were.
    qsizetype readBytes(void* dst, qsizetype n) {
        const QByteArrayView got = take(n);
        if (!got.isEmpty()) std::memcpy(dst, got.data(), static_cast<size_t>(got.size()));
        return got.size();
    }

    // Checked read of a fixed block: only a transfer of nothing is the "File I/O Error"; a
    // block cut short by the end of the file fills what it can.
    qsizetype readBytesChecked(void* dst, qsizetype n) {
        const qsizetype got = readBytes(dst, n);
        if (got == 0 && n > 0) throw JwIoError(kFileIoError);
        return got;
    }

    // The next n bytes, consumed, when all of them are there; nullptr (nothing consumed) when
    // fewer are left. Lets a decoder read a complete block in place.
    const char* takeWhole(qsizetype n) {
        if (n < 0 || n > remaining()) return nullptr;
        const char* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
    bool cutShort_ = false;
};

// A little-endian number decoded from bytes known to be there.
template <typename T>
requires std::is_arithmetic_v<T> T LoadLittleEndian(const char* p) {
    using Bits = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t,
                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(Bits); ++i) // compiles to one load on little-endian machines
        bits = static_cast<Bits>(bits | Bits(static_cast<uint8_t>(p[i])) << (8 * i));
    return std::bit_cast<T>(bits);
}

} // namespace qelt
