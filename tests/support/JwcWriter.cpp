/*
 * Serializes DOS JWC drawings. Little-endian record writers cover lines, arcs, points and texts,
 * and 200-byte header blocks are built from comma-joined field texts. WriteJwc lays out, in this
 * order, the identification, header blocks 2 to 4, column-wise tables, flag tables, the entity
 * records, the string pool, the points and the names. Text records and block 4 point into the pool
 * by real-mode segment and offset, both derived from poolAddress. The record writers and the block
 * builders are shared with the JWK writer.
 */
#include "JwcWriter.h"

#include <bit>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace qelt::fixtures {

namespace {

// Every header block has exactly this length, its final line feed included.
constexpr qsizetype kBlockSize = 200;

// Writes v low byte first through its unsigned bit pattern, so a float keeps its IEEE bits and
// uint16 0x1234 gives 34 12. Only 1-, 2- and 4-byte types pass the static_assert; double and
// 64-bit integers do not compile.
template <typename T>
requires std::is_arithmetic_v<T>
void Append(QByteArray& out, T v) {
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                                    std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
    static_assert(sizeof(Bits) == sizeof(T));
    const Bits bits = std::bit_cast<Bits>(v);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.append(char((bits >> (8 * i)) & 0xFF));
}

// Tables are stored column by column: one field of every entry, then the next field.
template <typename Entry, size_t N, typename Field>
void AppendColumn(QByteArray& out, const std::array<Entry, N>& entries, Field Entry::*field) {
    // For the 101 vten entries this gives 101 x values, then 101 y values, then 101 layers.
    for (const Entry& e : entries)
        Append(out, e.*field);
}

// Like the files Jw_cad wrote: spaces up to the block's last byte, which is a line feed.
void PadBlock(QByteArray& block) {
    // Throws rather than truncating, since at most 199 bytes of text fit before the line feed. A
    // 104-byte identification block gets 95 spaces and then the line feed.
    if (block.size() >= kBlockSize) throw std::length_error("header block longer than 200 bytes");
    block.append(kBlockSize - 1 - block.size(), ' ');
    block.append('\n');
}

void PutAt(QByteArray& block, qsizetype at, const QByteArray& text, qsizetype width) {
    if (text.size() > width) throw std::length_error("header text wider than its field");
    // Replaces exactly text.size() bytes, so the block keeps its length. The rest of the field
    // keeps its earlier bytes, which are zeros in the identification block.
    block.replace(at, text.size(), text);
}

// Fixed-size name field: the text, then zero bytes.
QByteArray NameField(const QByteArray& name, qsizetype width) {
    if (name.size() > width) throw std::length_error("name wider than its field");
    // For example, "abc" in an 8-byte layer name field becomes 3 bytes followed by 5 zeros.
    return name + QByteArray(width - name.size(), '\0');
}

QByteArray Num(double v) {
    // Uses nine significant digits in %g form: 1.0 is written "1" and 0.5 is written "0.5".
    return QByteArray::number(v, 'g', 9);
}
QByteArray Num(qsizetype v) {
    // This overload is for counts. The int32_t fields are cast to qsizetype before the call,
    // because an int32_t would match both overloads equally well.
    return QByteArray::number(v);
}

} // namespace

// 22 bytes: four floats, then six one-byte fields.
void AppendJwcLine(QByteArray& out, const TEntJwcLine& e) {
    for (float v : {e.x1, e.y1, e.x2, e.y2})
        Append(out, v);
    for (uint8_t b : {e.typ, e.col, e.lay, e.flg1, e.flg2, e.flg3})
        Append(out, b);
}

// 32 bytes: three floats, the 16-bit flatness, three 32-bit angles and six one-byte fields.
void AppendJwcArc(QByteArray& out, const JwcArcRecord& e) {
    for (float v : {e.x, e.y, e.r})
        Append(out, v);
    Append(out, e.h);
    for (int32_t v : {e.st, e.et, e.tt})
        Append(out, v);
    for (uint8_t b : {e.typ, e.col, e.lay, e.flg1, e.flg2, e.flg3})
        Append(out, b);
}

// 12 bytes. Here the layer comes before the colour, unlike in lines and arcs.
void AppendJwcTen(QByteArray& out, const TEntJwcTen& e) {
    for (float v : {e.x, e.y})
        Append(out, v);
    for (uint8_t b : {e.lay, e.col, e.flg1, e.flg2})
        Append(out, b);
}

void AppendJwcText(QByteArray& out, const JwcTextRecord& e, uint16_t offset, uint16_t segment) {
    for (float v : {e.x1, e.y1, e.x2, e.y2})
        Append(out, v);
    // The offset is written before the segment.
    Append(out, offset);
    Append(out, segment);
    for (uint8_t b : {e.no, e.lay, e.flg1, e.flg2})
        Append(out, b);
}

QByteArray JwcIdBlock(const QByteArray& jwId, const QByteArray& comment1,
                      const QByteArray& comment2) {
    // Three fields start at 0, 40 and 72 with widths 40, 32 and 32, filling the 104 bytes exactly.
    // Longer texts throw.
    QByteArray block(104, '\0');
    PutAt(block, 0, jwId, 40);
    PutAt(block, 40, comment1, 32);
    PutAt(block, 72, comment2, 32);
    PadBlock(block);
    return block;
}

QByteArray JwcTextBlock(QList<QByteArray> fields, const std::map<int, QByteArray>& overrides) {
    for (const auto& [index, text] : overrides) {
        // An index past the end grows the list with "0" fields. For example, an override at 40 on
        // a 32-field list adds fields 32 to 39 as "0".
        if (index >= fields.size()) fields.resize(index + 1, "0");
        fields[index] = text;
    }
    QByteArray block = fields.join(',');
    // The zero byte ends the text ahead of the space padding.
    block.append('\0');
    PadBlock(block);
    return block;
}

QByteArray JwcIdText(JwcScaleKind kind) {
    // The 23rd character tells float32 group scales ("f") from uint16 ones.
    QByteArray id = "jw_cad(c)data" + QByteArray(26, '.');
    // The identification is 39 bytes, 13 of name and 26 dots, so index 22 is one of the dots.
    if (kind == JwcScaleKind::Float32) id[22] = 'f';
    return id;
}

QByteArray RealModeText(uint16_t segment, uint16_t offset) {
    // Segment 0x6000 and offset 0x10 give "6000:0010".
    return QByteArray::number(segment, 16).toUpper().rightJustified(4, '0') + ':' +
           QByteArray::number(offset, 16).toUpper().rightJustified(4, '0');
}

namespace {

// A real-mode far pointer to `address`, in the pool's segment where the offset fits.
std::pair<uint16_t, uint16_t> FarPointer(int32_t poolAddress, int32_t address) {
    // With the default poolAddress 0x60000 the segment is 0x6000, and address 0x60010 gets offset
    // 0x10. An address past that segment's reach, such as 0x70005, falls back to segment 0x7000
    // and offset 5.
    const int32_t segment = poolAddress >> 4;
    const int32_t offset = address - segment * 16;
    if (offset >= 0 && offset <= 0xFFFF) return {uint16_t(segment), uint16_t(offset)};
    return {uint16_t(address >> 4), uint16_t(address & 0xF)};
}

QByteArray Block2(const JwcFixture& f) {
    // 32 fields. Indices 0 to 3 are the line, arc, text and point counts, so a block2 override at
    // one of them claims a count the lists do not have.
    QList<QByteArray> fields{Num(f.lines.size()),
                             Num(f.arcs.size()),
                             Num(f.texts.size()),
                             Num(f.points.size()),
                             Num(qsizetype(f.vtenCount)),
                             "1",
                             "1",
                             "1",
                             "1", // vtenCount, curFno ... curMpcol
                             Num(1.0),
                             "0",
                             Num(qsizetype(f.psize)),
                             "2",
                             "1", // wLayScale, wLayNo, psize, lcol, ltyp
                             Num(0.0),
                             Num(0.0),
                             Num(5.0),
                             Num(10.0),
                             "0", // plot origin, pitches, drawtime
                             "1",
                             "2",
                             "3",
                             "4",
                             "5",
                             "6", // penWidth
                             Num(5.0),
                             Num(5.0),
                             Num(0.0),
                             Num(0.0),
                             Num(1.0), // grid
                             Num(qsizetype(f.drawWidth)),
                             "0"};
    return JwcTextBlock(fields, f.block2);
}

QByteArray Block3(const JwcFixture& f) {
    QList<QByteArray> fields{Num(0.0), Num(0.0), Num(3.0), Num(15.0)};
    fields << "0"
           << "0"
           << "0"
           << "0"
           << "0"
           << "1";
    for (int k = 0; k < 6; ++k)
        fields << Num(0.0);
    fields << "0"
           << "0"
           << "0";
    for (int k = 0; k < 6; ++k)
        fields << Num(100.0);
    fields << Num(0.0) << Num(0.0) << Num(1.0);
    return JwcTextBlock(fields, f.block3);
}

QByteArray Block4(const JwcFixture& f) {
    // Fields 0 and 1 are the pool's start and its end, pool.size() bytes later. Both use the
    // pool's own segment as long as the offset fits.
    const auto [seg1, off1] = FarPointer(f.poolAddress, f.poolAddress);
    const auto [seg2, off2] = FarPointer(f.poolAddress, f.poolAddress + int32_t(f.pool.size()));
    QList<QByteArray> fields{RealModeText(seg1, off1), RealModeText(seg2, off2)};
    for (int k = 0; k < 18; ++k)
        fields << Num(0.0);
    fields << "0"
           << "0";
    return JwcTextBlock(fields, f.block4);
}

} // namespace

QByteArray WriteJwc(const JwcFixture& f) {
    const bool floatScales = f.scaleKind == JwcScaleKind::Float32;
    // An empty jwId takes the identification for scaleKind, so the float marker agrees with the
    // scales written below.
    QByteArray out =
        JwcIdBlock(f.jwId.isEmpty() ? JwcIdText(f.scaleKind) : f.jwId, f.comment1, f.comment2);
    out += Block2(f);
    out += Block3(f);
    out += Block4(f);

    AppendColumn(out, f.vten, &TEntJwcVten::x);
    AppendColumn(out, f.vten, &TEntJwcVten::y);
    AppendColumn(out, f.vten, &TEntJwcVten::lay);
    for (auto field : {&TEntJwcMojiType::penNo, &TEntJwcMojiType::width, &TEntJwcMojiType::height,
                       &TEntJwcMojiType::dist})
        AppendColumn(out, f.mojiTypes, field);
    // UInt16 scales drop any fraction, so 1.5 is stored as 1.
    for (float s : f.groupScales) {
        if (floatScales)
            Append(out, s);
        else
            Append(out, uint16_t(s));
    }
    using Flags = std::span<const uint8_t>;
    // Raw bytes in this order: 16, 256, 16, 256 and 16 of them.
    for (Flags flags : {Flags(f.groupSrch), Flags(f.laySrch), Flags(f.groupDisp), Flags(f.layDisp),
                        Flags(f.groupWLay)})
        out.append(reinterpret_cast<const char*>(flags.data()), qsizetype(flags.size()));

    for (const TEntJwcLine& e : f.lines)
        AppendJwcLine(out, e);
    for (const JwcArcRecord& e : f.arcs)
        AppendJwcArc(out, e);
    for (const JwcTextRecord& e : f.texts) {
        const auto [segment, offset] = FarPointer(f.poolAddress, f.poolAddress + e.poolOffset);
        AppendJwcText(out, e, offset, segment);
    }
    // The pool sits after the text records and before the points.
    out += f.pool;
    for (const TEntJwcTen& e : f.points)
        AppendJwcTen(out, e);
    // 256 layer names of 8 bytes each, then 16 group names of 16 bytes each.
    for (const QByteArray& name : f.layerNames)
        out += NameField(name, 8);
    for (const QByteArray& name : f.groupNames)
        out += NameField(name, 16);
    return out;
}

} // namespace qelt::fixtures
