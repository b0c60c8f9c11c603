#pragma once
// The group-code writer of the DXF export: each group code and its value on a line of their own,
// as ASCII DXF wants them, buffered and written to a device a megabyte at a time, so that a DXF of
// hundreds of megabytes is never held whole. Numbers are formatted with to_chars (the shortest
// form that reads back exactly), handles as upper-case hexadecimal counted from 1.
//
// The drawing is held in paper millimetres; the DXF is in real millimetres. Every position and
// length goes out through point(), vertex() or length(), which multiply it by the drawing's
// scale (`unit`, 100 for 1:100); real() writes a value as it is, for what no scale changes:
// angles, ratios, width and insertion scale factors, pixel counts, lineweights (pen widths stay
// on paper).

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace qelt::cli {

using Handle = QByteArray;

class DxfOut {
public:
    DxfOut(QIODevice& sink, double unit) : sink_(sink), unit_(unit) { buf_.reserve(kChunk * 2); }
    ~DxfOut() { flush(); }
    DxfOut(const DxfOut&) = delete;
    DxfOut& operator=(const DxfOut&) = delete;

    // Every value goes out through here. A value is one line of the file, so a line break in it
    // would start a group of the value's own choosing: characters below U+0020 (in UTF-8 only the
    // bytes below 0x20 encode them) are dropped, as the readers drop them from a drawing's texts.
    void code(int c, std::string_view v) {
        groupCode(c);
        if (std::ranges::any_of(v, IsControlByte))
            std::ranges::copy_if(v, std::back_inserter(buf_),
                                 [](char ch) { return !IsControlByte(ch); });
        else
            buf_.append(v);
        buf_ += '\n';
        if (buf_.size() >= kChunk) flush();
    }
    void code(int c, const char* v) { code(c, std::string_view(v)); }
    void code(int c, const QByteArray& v) { code(c, std::string_view(v.constData(), v.size())); }
    void code(int c, const QString& v) { code(c, v.toUtf8()); }
    void num(int c, int64_t v) {
        char s[24];
        const auto r = std::to_chars(s, s + sizeof s, v);
        code(c, std::string_view(s, r.ptr - s));
    }
    void real(int c, double v) {
        char s[32];
        const auto r = std::to_chars(s, s + sizeof s, std::isfinite(v) ? v : 0.0);
        code(c, std::string_view(s, r.ptr - s));
    }
    // A length in paper millimetres, written in real ones.
    void length(int c, double v) { real(c, v * unit_); }
    // A 3D point or vector (codes c, c + 10, c + 20) in the plane of the drawing.
    void point(int c, double x, double y) {
        length(c, x);
        length(c + 10, y);
        real(c + 20, 0);
    }
    // A 2D vertex of a polyline or hatch boundary (codes 10, 20).
    void vertex(double x, double y) {
        length(10, x);
        length(20, y);
    }
    Handle handle() { return HandleText(next_++); }
    // Starts an object with its own handle owned by `owner`.
    void object(const char* type, const Handle& owner) {
        code(0, type);
        char h[20];
        code(5, HexDigits(next_++, h));
        code(330, owner);
    }
    uint64_t nextHandle() const { return next_; }
    // Bytes given so far, written or buffered.
    qint64 pos() const { return written_ + qint64(buf_.size()); }
    void flush() {
        if (buf_.empty()) return;
        if (sink_.write(buf_.data(), qint64(buf_.size())) != qint64(buf_.size())) failed_ = true;
        written_ += qint64(buf_.size());
        buf_.clear();
    }
    bool failed() const { return failed_; }

    static Handle HandleText(uint64_t h) {
        char s[20];
        const std::string_view v = HexDigits(h, s);
        return Handle(v.data(), qsizetype(v.size()));
    }
    // A handle's upper-case hexadecimal digits, written into s.
    static std::string_view HexDigits(uint64_t h, char (&s)[20]) {
        char* p = s + sizeof s;
        do {
            *--p = "0123456789ABCDEF"[h & 0xF];
            h >>= 4;
        } while (h != 0);
        return {p, std::size_t(s + sizeof s - p)};
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    static bool IsControlByte(char ch) { return static_cast<unsigned char>(ch) < 0x20; }
    void groupCode(int c) {
        char s[12];
        const auto r = std::to_chars(s, s + sizeof s, c);
        buf_.append(s, r.ptr);
        buf_ += '\n';
    }

    QIODevice& sink_;
    std::string buf_;
    double unit_;
    qint64 written_ = 0;
    uint64_t next_ = 1;
    bool failed_ = false;
};

} // namespace qelt::cli
