/*
 * Reads a drawing file that starts with the jw_cad(c)data signature into TJwcData: four header
 * blocks of kHeaderBlockSize bytes, fixed tables, then line, arc and text records, a string pool,
 * point records, and finally layer and group names. FileInBytes runs DataInit, FileHeaderIn,
 * SizeEntityArrays, ReadTables, ReadEntities and ReadNames in that order, each consuming the one
 * ByteCursor from where the previous step stopped, so the call order is the file's layout.
 * FileHeaderIn derives dataUnit, which later steps multiply every coordinate by, and
 * SizeEntityArrays caps the header's claimed counts by the bytes actually left. A std::exception
 * on the way ends the read with false, keeping what was already filled.
 */
#include "formats/JwcData.h"

#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>

namespace qelt {

namespace {

constexpr FileSignature kSignature{u"jw_cad(c)data......."};
constexpr qsizetype kVtenCount = 101;
constexpr qsizetype kMojiTypeCount = 12;
// Only 11 of the 12 text types are stored; the twelfth entry of EntMjtp keeps its default value.
constexpr qsizetype kMojiTypesInFile = 11;
constexpr qsizetype kGroupCount = 16;
constexpr qsizetype kLayerCount = 256;
constexpr qsizetype kLayerNameSize = 8;
constexpr qsizetype kGroupNameSize = 16;
// Fields expected in header blocks 2, 3 and 4; a block with fewer fields leaves the rest as "0".
constexpr int kBlock2Fields = 32;
constexpr int kBlock3Fields = 28;
constexpr int kBlock4Fields = 22;
// jwID's character that tells float32 group scales ("f") from uint16 ones.
constexpr qsizetype kScaleKindIndex = 22;

// Paper formats by size code: long side and short side in mm.
struct PaperFormat {
    int32_t code;
    double longSide, shortSide;
};
// Codes 5 to 7 have no entry, so FindPaper returns nullptr for them just as for any other unlisted
// code.
constexpr std::array<PaperFormat, 12> kPaperFormats{{
    {0, 1189, 841},
    {1, 841, 594},
    {2, 594, 420},
    {3, 420, 297},
    {4, 297, 210},
    {8, 1682, 1189},
    {9, 2378, 1682},
    {10, 3364, 2378},
    {11, 4756, 3364},
    {12, 10000, 7073},
    {13, 50000, 35366},
    {14, 100000, 70732},
}};

const PaperFormat* FindPaper(int32_t psize) {
    const auto it = std::find_if(kPaperFormats.begin(), kPaperFormats.end(),
                                 [psize](const PaperFormat& p) { return p.code == psize; });
    return it == kPaperFormats.end() ? nullptr : &*it;
}

// The bytes the fixed tables between the header and the lines take.
qsizetype TablesSize(bool floatScales) {
    // Vten x, y (4 bytes each) and lay, four 2-byte fields per stored text type, the group scales,
    // group and layer srchF/dispF, and group w_lay. With float scales this is 909 + 88 + 64 + 32 +
    // 512 + 16 = 1621 bytes; with uint16 scales it is 1589.
    return kVtenCount * (4 + 4 + 1) + kMojiTypesInFile * 4 * 2 +
           kGroupCount * (floatScales ? 4 : 2) + 2 * kGroupCount + 2 * kLayerCount + kGroupCount;
}

// One record read: up to `size` bytes. A record cut short by the end of the file is
// zero-filled; a read that finds nothing at all is the format's I/O error.
class Record {
public:
    // fields_ views a zeroed buffer of min(size, kLargest) bytes, and the bytes taken are copied
    // to its start, so a short tail reads as zero through get<T>().
    Record(ByteCursor& file, qsizetype size)
        : fields_(QByteArrayView(buf_.data(), std::min(size, kLargest))) {
        const QByteArrayView bytes = file.take(fields_.size());
        if (bytes.isEmpty()) throw JwIoError(kFileIoError);
        std::copy(bytes.begin(), bytes.end(), buf_.begin());
    }
    // Copying is deleted because fields_ points into this object's own buf_; a copy would read
    // through another object's buffer.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    template <typename T> T get() { return fields_.get<T>(); }

private:
    static constexpr qsizetype kLargest = jwcio::kArcRecordSize;
    static_assert(kLargest >= jwcio::kLineRecordSize && kLargest >= jwcio::kMojiRecordSize &&
                  kLargest >= jwcio::kTenRecordSize);

    std::array<char, kLargest> buf_{};
    ByteCursor fields_;
};

// The six attribute bytes that end a line and an arc record.
template <typename Entity> void GetLineAttributes(Record& r, Entity& e) {
    e.typ = r.get<uint8_t>();
    e.col = r.get<uint8_t>();
    e.lay = r.get<uint8_t>();
    e.flg1 = r.get<uint8_t>();
    e.flg2 = r.get<uint8_t>();
    e.flg3 = r.get<uint8_t>();
}

// The tables are stored column by column: one field of every entry, then the next field.
template <typename Entry, typename Field>
void ReadColumn(ByteCursor& file, QList<Entry>& entries, Field Entry::*field) {
    for (Entry& e : entries)
        file.read(e.*field);
}

// The text of a header block, decoded as a whole with its zero bytes kept as NUL characters.
QString DecodeKeepingNuls(QByteArrayView bytes) {
    QString text;
    auto start = bytes.begin();
    // Each run between zero bytes is decoded separately, so a zero never reaches AnsiBytesToText
    // and each one becomes exactly one NUL character in the text.
    for (;;) {
        const auto zero = std::find(start, bytes.end(), '\0');
        text += AnsiBytesToText(QByteArrayView(start, zero));
        if (zero == bytes.end()) break;
        text += QChar(u'\0');
        start = zero + 1;
    }
    return text;
}

QString CutAtNul(const QString& s) {
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

} // namespace

namespace jwcio {

QByteArrayView ReadHeaderBlock(ByteCursor& file) {
    const QByteArrayView block = file.take(kHeaderBlockSize);
    if (block.isEmpty()) throw JwIoError(kFileIoError);
    return block;
}

// A start past the block gives an empty string and a length running past the end is cut to what
// remains, so any (from, len) stays inside the block.
QString BlockText(QByteArrayView block, qsizetype from, qsizetype len) {
    if (from >= block.size()) return {};
    return AnsiBytesToText(block.sliced(from, std::min(len, block.size() - from)));
}

QStringList HeaderFields(QByteArrayView block, int count) {
    // Fields start as "0" so that missing ones parse as zero. For count 3, "a,b" gives "a", "b",
    // "0", and "a," gives "a", "0", "0" because an empty rest stops the loop.
    QStringList fields(count, QStringLiteral("0"));
    QString rest = DecodeKeepingNuls(block);
    for (int k = 0; k < count; ++k) {
        // The last field takes the rest of the text, commas and all.
        const qsizetype comma = k + 1 < count ? rest.indexOf(u',') : -1;
        if (comma < 0) {
            fields[k] = rest;
            break;
        }
        fields[k] = rest.left(comma);
        rest.remove(0, comma + 1);
        if (rest.isEmpty()) break;
    }
    // Zero padding ends a field, but commas after a zero byte have already separated fields.
    for (QString& f : fields)
        f = CutAtNul(f);
    return fields;
}

// Characters 0 to 3 hold the segment and 5 to 8 the offset, each parsed with a '$' prefix and
// combined as segment * 16 + offset; segment 2 and offset 5 give 37.
int32_t RealModeAddress(const QString& field) {
    const int32_t segment = StrToIntZero(u'$' + field.mid(0, 4));
    const int32_t offset = StrToIntZero(u'$' + field.mid(5, 4));
    return segment * 16 + offset;
}

// Rounding up admits one final partial record, which Record zero-fills. For a claim of 1000, a
// budget of 50 and 22-byte records, n is 3 and the budget drops to 0, not below it.
qsizetype BoundedCount(int32_t claimed, qsizetype& budget, qsizetype recordSize) {
    if (claimed <= 0 || budget <= 0) return 0;
    const qsizetype n = std::min<qsizetype>(claimed, (budget + recordSize - 1) / recordSize);
    budget -= std::min(budget, n * recordSize);
    return n;
}

TEntJwcLine ReadLine(ByteCursor& file) {
    Record r(file, kLineRecordSize);
    TEntJwcLine e;
    e.x1 = r.get<float>();
    e.y1 = r.get<float>();
    e.x2 = r.get<float>();
    e.y2 = r.get<float>();
    GetLineAttributes(r, e);
    return e;
}

TEntJwcArc2 ReadArc(ByteCursor& file) {
    Record r(file, kArcRecordSize);
    TEntJwcArc2 e;
    e.x = r.get<float>();
    e.y = r.get<float>();
    e.r = r.get<float>();
    // h is stored as an unsigned fixed-point value scaled by 10000 and is not a length, so
    // ReadEntities does not scale it by dataUnit.
    e.h = static_cast<float>(r.get<uint16_t>() / 10000.0);
    // Angles are fixed-point degrees with 16 fraction bits.
    e.st = static_cast<float>(r.get<int32_t>() / 65536.0);
    e.et = static_cast<float>(r.get<int32_t>() / 65536.0);
    e.tt = static_cast<float>(r.get<int32_t>() / 65536.0);
    GetLineAttributes(r, e);
    return e;
}

TEntJwcTen ReadTen(ByteCursor& file) {
    Record r(file, kTenRecordSize);
    TEntJwcTen e;
    e.x = r.get<float>();
    e.y = r.get<float>();
    e.lay = r.get<uint8_t>();
    e.col = r.get<uint8_t>();
    e.flg1 = r.get<uint8_t>();
    e.flg2 = r.get<uint8_t>();
    return e;
}

TEntJwcMoji2 ReadMoji(ByteCursor& file, MojiAddress address) {
    Record r(file, kMojiRecordSize);
    TEntJwcMoji2 e;
    e.x1 = r.get<float>();
    e.y1 = r.get<float>();
    e.x2 = r.get<float>();
    e.y2 = r.get<float>();
    const uint16_t offset = r.get<uint16_t>();
    const uint16_t segment = r.get<uint16_t>(); // unused in JWK texts
    // With SegmentOffset, p becomes a linear address comparable to sBufAdr1; otherwise it is the
    // bare offset.
    e.p = address == MojiAddress::SegmentOffset ? segment * 16 + offset : offset;
    e.no = r.get<uint8_t>();
    e.lay = r.get<uint8_t>();
    e.flg1 = r.get<uint8_t>();
    e.flg2 = r.get<uint8_t>();
    return e;
}

QString PoolString(QByteArrayView pool, int64_t start) {
    // A negative start or one past the pool's end, such as a text whose address lies below
    // sBufAdr1, yields an empty string.
    if (start < 0 || start >= pool.size()) return {};
    // The pool is followed by a zero byte, so a string may run to its last byte.
    const QByteArrayView rest = pool.sliced(start);
    const auto end = std::find(rest.begin(), rest.end(), '\0');
    return RemoveControlChars(AnsiBytesToText(QByteArrayView(rest.begin(), end)));
}

void AssignPoolStrings(QList<TEntJwcMoji2>& texts, QByteArrayView pool, int64_t base) {
    // Texts can start at different points of one long run, each decoding its whole tail, so
    // without a cap the decoded total could grow with the square of the pool size. Once the budget
    // is spent, texts at starts not decoded before get empty strings, while repeated starts still
    // reuse the cache at no cost.
    int64_t budget = 4 * int64_t(pool.size()) + (int64_t(1) << 20); // characters
    std::unordered_map<int64_t, QString> decoded;
    for (TEntJwcMoji2& m : texts) {
        const int64_t start = int64_t(m.p) - base;
        const auto known = decoded.find(start);
        if (known != decoded.end()) {
            m.s = known->second;
            continue;
        }
        QString s = PoolString(pool, start);
        budget -= s.size();
        // The string that overdraws the budget is dropped and not cached, and the budget keeps
        // falling, so every later new start is cleared too.
        if (budget < 0) {
            m.s.clear();
            continue;
        }
        m.s = decoded.emplace(start, std::move(s)).first->second;
    }
}

QByteArrayView ReadPool(ByteCursor& file, int64_t size) {
    const QByteArrayView pool = file.take(size);
    if (pool.isEmpty()) throw JwIoError(kFileIoError);
    return pool;
}

} // namespace jwcio

namespace {

// A fixed-size name field, decoded up to its first zero byte.
QString NameField(ByteCursor& file, qsizetype size) {
    // An empty take, with no bytes left at all, is the I/O error; a short final field is decoded
    // from the bytes that remain.
    const QByteArrayView bytes = file.take(size);
    if (bytes.isEmpty()) throw JwIoError(kFileIoError);
    return RemoveControlChars(jwcio::BlockText(bytes, 0, size));
}

} // namespace

void TJwcData::DataInit() {
    // cutShort_ is not reset here; FileInBytes sets it after every read.
    lineN = arcN = mojiN = tenN = 0;
    Enthd = TEntJwcHeader{};
    EntVten.clear();
    EntMjtp.clear();
    EntLgrp.clear();
    EntLay.clear();
    EntLine.clear();
    EntArc.clear();
    EntMoji.clear();
    EntTen.clear();
    MinWx = MinWy = MaxWx = MaxWy = 0;
}

bool TJwcData::FileCheck(const QString& FName, FileCheckReason& why) {
    return CheckFile(FName, kSignature, why);
}

bool TJwcData::FileCheckBytes(QByteArrayView head) {
    FileCheckReason why;
    return CheckFileHead(head, kSignature, why);
}

bool TJwcData::FileIn(const QString& FName) {
    return FileInBytes(QByteArrayView(ReadFileBytes(FName)));
}

bool TJwcData::FileInBytes(QByteArrayView bytes) {
    // Clearing first means a failed read never mixes its partial results with a previous file's
    // data.
    DataInit();
    ByteCursor file(bytes);
    try {
        FileHeaderIn(file);
        // The budget is what follows the header minus the fixed tables, clamped at 0, so a file
        // ending inside the tables allows no entities at all.
        SizeEntityArrays(std::max<qsizetype>(0, file.remaining() - TablesSize(Enthd.scaleF)));
        ReadTables(file);
        ReadEntities(file);
        ReadNames(file);
    } catch (const std::exception&) {
        Enthd.para.clear();
        cutShort_ = file.cutShort();
        return false;
    }
    cutShort_ = file.cutShort();
    return true;
}

void TJwcData::GetPaperSize(double& px, double& py) const {
    const PaperFormat* paper = FindPaper(Enthd.psize);
    // An unknown code falls back to code 0, 1189 by 841 mm, while FileHeaderIn instead sizes an
    // unknown paper from drawWidth.
    if (!paper) paper = FindPaper(0);
    px = paper->longSide;
    py = paper->shortSide;
}

void TJwcData::FileHeaderIn(ByteCursor& file) {
    TEntJwcHeader& h = Enthd;
    const QByteArrayView block1 = jwcio::ReadHeaderBlock(file);
    // Block 1 is read at fixed positions: 40 bytes of ID, then two 32-byte comments.
    h.jwID = jwcio::BlockText(block1, 0, 40);
    h.comment1 = jwcio::BlockText(block1, 40, 32);
    h.comment2 = jwcio::BlockText(block1, 72, 32);
    h.scaleF = h.jwID.size() > kScaleKindIndex && h.jwID[kScaleKindIndex] == u'f';

    // Both helpers read h.para as it is at the time of the call, so each block's fields must be
    // parsed before para is replaced by the next block.
    const auto i = [&h](int k) { return StrToIntZero(h.para[k]); };
    const auto f = [&h](int k) { return static_cast<float>(StrToFloatZero(h.para[k])); };

    h.para = jwcio::HeaderFields(jwcio::ReadHeaderBlock(file), kBlock2Fields);
    h.lineCount = i(0);
    h.arcCount = i(1);
    h.mojiCount = i(2);
    h.tenCount = i(3);
    h.vtenCount = i(4);
    h.curFno = i(5);
    h.curMfno = i(6);
    h.curMlcol = i(7);
    h.curMpcol = i(8);
    h.wLayScale = f(9);
    h.wLayNo = i(10);
    h.psize = i(11);
    h.lcol = i(12);
    h.ltyp = i(13);
    h.plotOrgX = f(14);
    h.plotOrgY = f(15);
    h.lpitch1 = f(16);
    h.lpitch2 = f(17);
    h.drawtime = i(18);
    for (int k = 0; k < 6; ++k)
        h.penWidth[k] = i(19 + k);
    h.gridX = f(25);
    h.gridY = f(26);
    h.gridOrgX = f(27);
    h.gridOrgY = f(28);
    h.gridScale = f(29);
    h.drawWidth = i(30);
    // 0 is replaced before dataUnit divides by drawWidth.
    if (h.drawWidth == 0) h.drawWidth = 518;
    h.flgPthin = i(31);

    // This replaces block 2's fields; the indices from here on count from the start of block 3.
    h.para = jwcio::HeaderFields(jwcio::ReadHeaderBlock(file), kBlock3Fields);
    h.mvDist = f(0);
    h.mtDist = f(1);
    h.arLen = f(2);
    h.arAng = f(3);
    h.locMR = i(4);
    h.flgMconma = i(5);
    h.flgMzeros = i(6);
    h.typLside = i(7);
    h.mvUnit = i(8);
    h.mvKeta = i(9);
    h.sOfsetXL = f(10);
    h.sOfsetXM = f(11);
    h.sOfsetXR = f(12);
    h.sOfsetYD = f(13);
    h.sOfsetYM = f(14);
    h.sOfsetYT = f(15);
    h.s1len = i(16);
    h.sOrgXm = i(17);
    h.sOrgYm = i(18);
    h.dlinDistB = f(19);
    for (int k = 0; k < 5; ++k)
        h.dlinDist[k] = f(20 + k);
    h.svScrnOX = f(25);
    h.svScrnOY = f(26);
    h.svScrnScl = f(27);

    h.para = jwcio::HeaderFields(jwcio::ReadHeaderBlock(file), kBlock4Fields);
    // Fields 0 and 1 are the pool's bounds; ReadEntities reads sBufAdr2 - sBufAdr1 pool bytes and
    // resolves text addresses relative to sBufAdr1.
    h.sBufAdr1 = jwcio::RealModeAddress(h.para[0]);
    h.sBufAdr2 = jwcio::RealModeAddress(h.para[1]);
    float* const subZm[] = {&h.subZm0X, &h.subZm0Y, &h.subZm0S, &h.subZm1X, &h.subZm1Y,
                            &h.subZm1S, &h.subZm2X, &h.subZm2Y, &h.subZm2S, &h.subZm3X,
                            &h.subZm3Y, &h.subZm3S, &h.subZm4X, &h.subZm4Y, &h.subZm4S};
    for (int k = 0; k < 15; ++k)
        *subZm[k] = f(2 + k);
    h.hiIdo = f(17);
    h.hiHi = f(18);
    h.hiTaka = f(19);
    h.flgHok = i(20);
    h.flg25Dm = i(21);
    h.para.clear();

    // drawWidth file units span the paper's long side; an unknown paper is drawWidth mm long.
    const PaperFormat* paper = FindPaper(h.psize);
    // With psize 3 (420 mm) and drawWidth 518, dataUnit is about 0.811 mm per file unit; an
    // unknown paper gives exactly 1.
    const double longSide = paper ? paper->longSide : h.drawWidth;
    h.dataUnit = static_cast<float>(longSide / h.drawWidth);
}

void TJwcData::SizeEntityArrays(qsizetype budget) {
    // The tables always have their fixed sizes, whatever the header claims, so ReadTables can
    // index them without checks.
    EntVten.resize(kVtenCount);
    EntMjtp.resize(kMojiTypeCount);
    EntLgrp.resize(kGroupCount);
    EntLay.resize(kLayerCount);
    // The header's counts are claims: no array grows past what the rest of the file could fill.
    EntLine.resize(jwcio::BoundedCount(Enthd.lineCount, budget, jwcio::kLineRecordSize));
    EntArc.resize(jwcio::BoundedCount(Enthd.arcCount, budget, jwcio::kArcRecordSize));
    EntMoji.resize(jwcio::BoundedCount(Enthd.mojiCount, budget, jwcio::kMojiRecordSize));
    // The budget is spent in the file's order, lines, arcs, texts, pool, points, matching
    // ReadEntities, so the pool's bytes are taken from the budget before the points, clamped to
    // what is left.
    budget -= std::clamp<int64_t>(int64_t(Enthd.sBufAdr2) - Enthd.sBufAdr1, 0, budget);
    EntTen.resize(jwcio::BoundedCount(Enthd.tenCount, budget, jwcio::kTenRecordSize));
}

void TJwcData::ReadTables(ByteCursor& file) {
    // These reads do not check their byte counts: what a short file lacks stays zero.
    ReadColumn(file, EntVten, &TEntJwcVten::x);
    ReadColumn(file, EntVten, &TEntJwcVten::y);
    ReadColumn(file, EntVten, &TEntJwcVten::lay);
    for (TEntJwcVten& v : EntVten) {
        v.x *= Enthd.dataUnit;
        v.y *= Enthd.dataUnit;
    }

    // The file stores four columns of 11 entries each, penNo, width, height, dist, so the loops
    // fill the first 11 types field by field.
    const QList<TEntJwcMojiType>::iterator types = EntMjtp.begin();
    for (auto field : {&TEntJwcMojiType::penNo, &TEntJwcMojiType::width, &TEntJwcMojiType::height,
                       &TEntJwcMojiType::dist})
        for (qsizetype k = 0; k < kMojiTypesInFile; ++k)
            file.read(types[k].*field);

    // The group scale width depends on scaleF from the ID; the size TablesSize subtracted for
    // these columns depends on the same flag.
    for (TEntJwcLayerGroup& g : EntLgrp)
        g.scale = Enthd.scaleF ? file.get<float>() : static_cast<float>(file.get<uint16_t>());
    // This column order, srchF of groups then layers, dispF of groups then layers, then w_lay, is
    // the file's order; changing it would misread every later byte.
    ReadColumn(file, EntLgrp, &TEntJwcLayerGroup::srchF);
    ReadColumn(file, EntLay, &TEntJwcLayer::srchF);
    ReadColumn(file, EntLgrp, &TEntJwcLayerGroup::dispF);
    ReadColumn(file, EntLay, &TEntJwcLayer::dispF);
    ReadColumn(file, EntLgrp, &TEntJwcLayerGroup::w_lay);
}

void TJwcData::ReadEntities(ByteCursor& file) {
    const float unit = Enthd.dataUnit;
    // Coordinates are multiplied by dataUnit, so the lists hold millimetres rather than file
    // units.
    jwcio::ReadRecords(EntLine, Enthd.lineCount, lineN, [&] {
        TEntJwcLine e = jwcio::ReadLine(file);
        e.x1 *= unit;
        e.y1 *= unit;
        e.x2 *= unit;
        e.y2 *= unit;
        return e;
    });
    jwcio::ReadRecords(EntArc, Enthd.arcCount, arcN, [&] {
        TEntJwcArc2 e = jwcio::ReadArc(file);
        e.x *= unit;
        e.y *= unit;
        // Only the radius is scaled; the angles and h stay as ReadArc produced them.
        e.r *= unit;
        return e;
    });
    jwcio::ReadRecords(EntMoji, Enthd.mojiCount, mojiN, [&] {
        TEntJwcMoji2 e = jwcio::ReadMoji(file, jwcio::MojiAddress::SegmentOffset);
        e.x1 *= unit;
        e.y1 *= unit;
        e.x2 *= unit;
        e.y2 *= unit;
        return e;
    });

    // The pool lies between two real-mode addresses; texts address their strings absolutely.
    const int64_t poolSize = int64_t(Enthd.sBufAdr2) - Enthd.sBufAdr1;
    if (poolSize > 0) {
        // The pool lies between the texts and the points; with sBufAdr1 = 1000, a text with p =
        // 1012 takes its string from pool byte 12. A zero or negative pool size reads nothing and
        // leaves the texts' strings as they were.
        jwcio::AssignPoolStrings(EntMoji, jwcio::ReadPool(file, poolSize), Enthd.sBufAdr1);
    }

    jwcio::ReadRecords(EntTen, Enthd.tenCount, tenN, [&] {
        TEntJwcTen e = jwcio::ReadTen(file);
        e.x *= unit;
        e.y *= unit;
        return e;
    });
}

void TJwcData::ReadNames(ByteCursor& file) {
    // 256 layer names of 8 bytes, then 16 group names of 16 bytes; a file that runs out before any
    // one of them ends the read with an error.
    for (TEntJwcLayer& l : EntLay)
        l.name = NameField(file, kLayerNameSize);
    for (TEntJwcLayerGroup& g : EntLgrp)
        g.name = NameField(file, kGroupNameSize);
}

} // namespace qelt
