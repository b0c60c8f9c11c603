#include "formats/JwObjectStream.h"

#include "util/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qelt {
namespace {

// Record sizes in the layout of files after version 350; the old layout is 2 bytes shorter.
constexpr qsizetype kLineSize = 47;
constexpr qsizetype kEnkoSize = 75;
constexpr qsizetype kTenFixedSize = 35;   // up to bKariten
constexpr qsizetype kMojiFixedSize = 83;  // up to degKakudo
constexpr qsizetype kSolidFixedSize = 79; // up to the eight doubles
constexpr qsizetype kBlockSize = 59;
constexpr qsizetype kBlockDefFixedSize = 27; // attribute, nNumber, bRefferd, dtime
// Old files lack the two bytes of nPenWidth, which sits after lGroup, nPenStyle, nPenColor.
constexpr qsizetype kPenWidthOffset = 7;
constexpr qsizetype kOldLayoutShrink = 2;

// The smallest object a list can hold: a short tag and an old-layout point. Reservations for an
// announced count never exceed what the remaining bytes could fill with such objects.
constexpr qsizetype kMinObjectBytes = 2 + kTenFixedSize - kOldLayoutShrink;

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kLongIndexTag = 0x7FFF;
constexpr uint16_t kShortIndexBase = 0x8000;
constexpr uint32_t kLongIndexFlag = 0x80000000u;
constexpr uint16_t kWideCount = 0xFFFF;     // a 32-bit count follows
constexpr uint8_t kLongStringLength = 0xFF; // a 16-bit length follows
constexpr uint16_t kUtf16StringMark = 0xFFFE;
constexpr uint32_t kDtimeReplaced = 0x80000000u;
constexpr qsizetype kDtimeExtraBytes = 8;
constexpr int64_t kUnregistered = -1; // class indices are never negative

constexpr std::array<const char*, 8> kClassNames = {
    nullptr,     "CDataSen",    "CDataEnko",  "CDataTen",
    "CDataMoji", "CDataSunpou", "CDataSolid", "CDataBlock",
};

template <typename T> T at(const char* p, qsizetype offset) {
    return LoadLittleEndian<T>(p + offset);
}

TEntJwwAttr decodeAttr(const char* p) {
    TEntJwwAttr a;
    a.lGroup = at<uint32_t>(p, 0);
    a.nPenStyle = at<uint8_t>(p, 4);
    a.nPenColor = at<uint16_t>(p, 5);
    a.nPenWidth = at<uint16_t>(p, 7);
    a.nLayer = at<uint16_t>(p, 9);
    a.nGLayer = at<uint16_t>(p, 11);
    a.sFlg = at<uint16_t>(p, 13);
    return a;
}

void decodeLine(const char* p, TEntJwwLine& r) {
    r.att = decodeAttr(p);
    r.start_x = at<double>(p, 15);
    r.start_y = at<double>(p, 23);
    r.end_x = at<double>(p, 31);
    r.end_y = at<double>(p, 39);
}

void decodeTenFixed(const char* p, TEntJwwTen& r) {
    r.att = decodeAttr(p);
    r.start_x = at<double>(p, 15);
    r.start_y = at<double>(p, 23);
    r.bKariten = at<uint32_t>(p, 31);
}

// Text sizes that are not numbers fall back to Jw_cad's default size and no spacing.
void repairMojiSize(TEntJwwMoji& r) {
    if (!IsValidNumber(r.dSizeX)) r.dSizeX = 3.0;
    if (!IsValidNumber(r.dSizeY)) r.dSizeY = 3.0;
    if (!IsValidNumber(r.dKankaku)) r.dKankaku = 0;
}

bool hasControlChar(const QString& s) {
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// The 16-bit count of the format, widened to 32 bits when it is 0xFFFF. At the end of the data
// the wide read keeps 0xFFFF, as the format's reader does with its count variable.
int32_t readWideCount(ByteCursor& in, uint16_t narrow) {
    int32_t count = narrow;
    if (narrow == kWideCount) in.read(count);
    return count;
}

template <typename R>
void store(QList<R>& list, int32_t& n, int32_t kind, R&& record, QList<TEntJwwNo>& order) {
    list.append(std::move(record));
    order.append(TEntJwwNo{kind, n});
    ++n;
}

} // namespace

// --- Archive primitives --------------------------------------------------------------------

QString ReadStr(ByteCursor& in, bool& mojiEncode) {
    uint8_t len8 = 0;
    in.read(len8);
    if (len8 != kLongStringLength) return AnsiBytesToText(in.take(len8));
    uint16_t len16 = 0;
    in.read(len16);
    if (len16 != kUtf16StringMark) return AnsiBytesToText(in.take(len16));
    mojiEncode = true;
    uint8_t chars8 = 0;
    in.read(chars8);
    qsizetype chars = chars8;
    if (chars8 == kLongStringLength) {
        uint16_t chars16 = 0;
        in.read(chars16);
        chars = chars16;
    }
    return Utf16BytesToText(in.take(chars * 2));
}

QString ReadStrClean(ByteCursor& in, bool& mojiEncode) {
    QString s = ReadStr(in, mojiEncode);
    return hasControlChar(s) ? RemoveControlChars(s) : s;
}

TEntJwwAttr ReadAttr(ByteCursor& in, int32_t version) {
    TEntJwwAttr a;
    in.read(a.lGroup);
    in.read(a.nPenStyle);
    in.read(a.nPenColor);
    if (version > 350) in.read(a.nPenWidth);
    in.read(a.nLayer);
    in.read(a.nGLayer);
    in.read(a.sFlg);
    return a;
}

// --- Entity lists --------------------------------------------------------------------------

void JwEntityLists::ClearEntities() {
    *this = JwEntityLists{};
}

// --- The stream ----------------------------------------------------------------------------

// Where the objects of one list go: the drawing's arrays or a definition's own.
struct JwObjectStream::Sink {
    QList<TEntJwwNo>& order;
    QList<TEntJwwLine>& line;
    int32_t& lineN;
    QList<TEntJwwEnko>& enko;
    int32_t& enkoN;
    QList<TEntJwwTen>& ten;
    int32_t& tenN;
    QList<TEntJwwMoji>& moji;
    int32_t& mojiN;
    QList<TEntJwwSunpo>& sunpo;
    int32_t& sunpoN;
    QList<TEntJwwSolid>& solid;
    int32_t& solidN;
    QList<TEntJwwBlock>& block;
    int32_t& blockN;
};

JwObjectStream::JwObjectStream(ByteCursor& in, int32_t version, JwStringMode strings,
                               bool& mojiEncode)
    : in_(in), version_(version), oldLayout_(version <= 350), strings_(strings),
      mojiEncode_(mojiEncode) {
    classIndex_.fill(kUnregistered);
}

QString JwObjectStream::readString() {
    return strings_ == JwStringMode::Clean ? ReadStrClean(in_, mojiEncode_)
                                           : ReadStr(in_, mojiEncode_);
}

// The bytes of a fixed block in record layout: in place when the whole block is there and the
// layout is current, else copied into scratch_, zero-filled where the data ended and with a
// zero nPenWidth in old files. Valid until the next call.
const char* JwObjectStream::recordBytes(qsizetype recordSize, bool checked) {
    if (!oldLayout_) {
        if (const char* p = in_.takeWhole(recordSize)) return p;
        std::memset(scratch_, 0, sizeof scratch_);
        checked ? in_.readBytesChecked(scratch_, recordSize) : in_.readBytes(scratch_, recordSize);
        return scratch_;
    }
    char file[sizeof scratch_] = {};
    const qsizetype fileSize = recordSize - kOldLayoutShrink;
    checked ? in_.readBytesChecked(file, fileSize) : in_.readBytes(file, fileSize);
    std::memset(scratch_, 0, sizeof scratch_);
    std::memcpy(scratch_, file, kPenWidthOffset);
    std::memcpy(scratch_ + kPenWidthOffset + kOldLayoutShrink, file + kPenWidthOffset,
                static_cast<size_t>(fileSize - kPenWidthOffset));
    return scratch_;
}

int32_t JwObjectStream::readCount(bool checked) {
    uint16_t narrow = 0;
    checked ? in_.readChecked(narrow) : void(in_.read(narrow));
    return readWideCount(in_, narrow);
}

QByteArrayView JwObjectStream::readClassName() {
    uint16_t schema = 0, length = 0;
    in_.read(schema);
    in_.read(length);
    const QByteArrayView name = in_.take(length);
    return name.first(ZeroTermLength(name));
}

// The kind (1..7) of the next object, or 0 when its tag names no registered class.
int32_t JwObjectStream::readEntityTag() {
    uint16_t tag = 0;
    in_.readChecked(tag);
    if (tag == kNewClassTag) {
        const QByteArrayView name = readClassName();
        for (int32_t kind = JwwKind::Line; kind <= JwwKind::Block; ++kind) {
            if (name != QByteArrayView(kClassNames[kind])) continue;
            classIndex_[kind] = counter_++;
            return kind;
        }
        throw JwIoError(kFileIoError);
    }
    int64_t index = int64_t(tag) - kShortIndexBase;
    if (tag == kLongIndexTag) {
        uint32_t wide = 0;
        in_.read(wide);
        index = wide & ~kLongIndexFlag;
    }
    for (int32_t kind = JwwKind::Line; kind <= JwwKind::Block; ++kind)
        if (classIndex_[kind] == index) return kind;
    return 0;
}

void JwObjectStream::readObjects(int64_t count, Sink& sink) {
    for (int64_t taken = 0; taken < count;) {
        const int32_t kind = readEntityTag();
        if (kind == 0) {
            ++skippedTags_;
            continue;
        }
        readObject(kind, sink);
        ++taken;
        ++counter_;
    }
}

// Reads one entity body and stores it; a body cut off by the end of the data is dropped.
void JwObjectStream::readObject(int32_t kind, Sink& sink) {
    try {
        switch (kind) {
        case JwwKind::Line: {
            TEntJwwLine r;
            readLine(r);
            store(sink.line, sink.lineN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Enko: {
            TEntJwwEnko r;
            readEnko(r);
            store(sink.enko, sink.enkoN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Ten: {
            TEntJwwTen r;
            readTen(r);
            store(sink.ten, sink.tenN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Moji: {
            TEntJwwMoji r;
            readMoji(r);
            store(sink.moji, sink.mojiN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Sunpo: {
            TEntJwwSunpo r;
            readSunpo(r);
            store(sink.sunpo, sink.sunpoN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Solid: {
            TEntJwwSolid r;
            readSolid(r);
            store(sink.solid, sink.solidN, kind, std::move(r), sink.order);
            break;
        }
        case JwwKind::Block: {
            TEntJwwBlock r;
            readBlock(r);
            store(sink.block, sink.blockN, kind, std::move(r), sink.order);
            break;
        }
        default:
            break;
        }
    } catch (const JwIoError&) {
        // The entity is dropped; the next tag read tells whether the stream goes on.
    }
}

void JwObjectStream::readLine(TEntJwwLine& r) {
    decodeLine(recordBytes(kLineSize, true), r);
}

void JwObjectStream::readEnko(TEntJwwEnko& r) {
    const char* p = recordBytes(kEnkoSize, true);
    r.att = decodeAttr(p);
    r.start_x = at<double>(p, 15);
    r.start_y = at<double>(p, 23);
    r.dHankei = at<double>(p, 31);
    r.radKaishiKaku = at<double>(p, 39);
    r.radEnkoKaku = at<double>(p, 47);
    r.radKatamukiKaku = at<double>(p, 55);
    r.dHenpeiRitsu = at<double>(p, 63);
    r.bZenEnFlg = at<uint32_t>(p, 71);
}

// A point of the drawing or of a definition; only a code point stores its marker fields.
void JwObjectStream::readTen(TEntJwwTen& r) {
    readPointFields(r, true, 1.0);
}

void JwObjectStream::readPointFields(TEntJwwTen& r, bool checked, double defaultBairitsu) {
    decodeTenFixed(recordBytes(kTenFixedSize, checked), r);
    if (r.att.nPenStyle == kCodePointStyle) {
        in_.read(r.nCode);
        in_.read(r.radKaitenKaku);
        in_.read(r.dBairitsu);
    } else {
        r.nCode = 0;
        r.radKaitenKaku = 0;
        r.dBairitsu = defaultBairitsu;
    }
}

void JwObjectStream::readMojiBody(TEntJwwMoji& r, bool checked) {
    const char* p = recordBytes(kMojiFixedSize, checked);
    r.att = decodeAttr(p);
    r.start_x = at<double>(p, 15);
    r.start_y = at<double>(p, 23);
    r.end_x = at<double>(p, 31);
    r.end_y = at<double>(p, 39);
    r.nMojiShu = at<uint32_t>(p, 47);
    r.dSizeX = at<double>(p, 51);
    r.dSizeY = at<double>(p, 59);
    r.dKankaku = at<double>(p, 67);
    r.degKakudo = at<double>(p, 75);
    r.strFontName = readString();
    r.str = readString();
    repairMojiSize(r);
}

void JwObjectStream::readMoji(TEntJwwMoji& r) {
    readMojiBody(r, true);
}

// Of a dimension only the value text and the last auxiliary point are checked reads.
void JwObjectStream::readSunpo(TEntJwwSunpo& r) {
    r.att = ReadAttr(in_, version_);
    decodeLine(recordBytes(kLineSize, false), r.Sen);
    readMojiBody(r.Moji, true);
    if (version_ >= 420) {
        in_.read(r.bSxfMode);
        decodeLine(recordBytes(kLineSize, false), r.Ho1);
        decodeLine(recordBytes(kLineSize, false), r.Ho2);
        readPointFields(r.Te1, false, 0);
        readPointFields(r.Te2, false, 0);
        readPointFields(r.Kt1, false, 0);
        readPointFields(r.Kt2, true, 0);
        return;
    }
    // Files before the SXF fields: extension lines and points carry the dimension's attribute
    // and nothing else.
    r.bSxfMode = 0;
    r.Ho1 = TEntJwwLine{};
    r.Ho1.att = r.att;
    r.Ho2 = r.Ho1;
    TEntJwwTen point;
    point.att = r.att;
    point.att.nPenStyle = 0;
    r.Te1 = r.Te2 = r.Kt1 = r.Kt2 = point;
}

void JwObjectStream::readSolid(TEntJwwSolid& r) {
    const char* p = recordBytes(kSolidFixedSize, true);
    r.att = decodeAttr(p);
    r.start_x = at<double>(p, 15);
    r.start_y = at<double>(p, 23);
    r.end_x = at<double>(p, 31);
    r.end_y = at<double>(p, 39);
    r.DPoint2_x = at<double>(p, 47);
    r.DPoint2_y = at<double>(p, 55);
    r.DPoint3_x = at<double>(p, 63);
    r.DPoint3_y = at<double>(p, 71);
    r.Color = 0;
    if (r.att.nPenColor == kSolidOwnColor) in_.read(r.Color);
}

void JwObjectStream::readBlock(TEntJwwBlock& r) {
    const char* p = recordBytes(kBlockSize, true);
    r.att = decodeAttr(p);
    r.DPKijunTen_x = at<double>(p, 15);
    r.DPKijunTen_y = at<double>(p, 23);
    r.dBairitsuX = at<double>(p, 31);
    r.dBairitsuY = at<double>(p, 39);
    r.radKaitenKaku = at<double>(p, 47);
    r.nNumber = at<uint32_t>(p, 55);
}

void JwObjectStream::ReadMainList(JwEntityLists& lists, int32_t& n1, int32_t& n2) {
    const int32_t count = readCount(true);
    lists.EntBlockDefN = 0;
    n2 = 0;
    n1 = count;
    classIndex_.fill(kUnregistered);
    counter_ = 1;
    if (count < 1) return;
    lists.EntNo.reserve(std::min<qsizetype>(count, in_.remaining() / kMinObjectBytes));
    Sink sink{lists.EntNo,     lists.EntLine,  lists.EntLineN,  lists.EntEnko,  lists.EntEnkoN,
              lists.EntTen,    lists.EntTenN,  lists.EntMoji,   lists.EntMojiN, lists.EntSunpo,
              lists.EntSunpoN, lists.EntSolid, lists.EntSolidN, lists.EntBlock, lists.EntBlockN};
    readObjects(count, sink);
    lists.EntNo.squeeze();
    lists.EntLine.squeeze();
    lists.EntEnko.squeeze();
    lists.EntTen.squeeze();
    lists.EntMoji.squeeze();
    lists.EntSunpo.squeeze();
    lists.EntSolid.squeeze();
    lists.EntBlock.squeeze();
}

void JwObjectStream::ReadBlockDefs(JwEntityLists& lists, int32_t& n2) {
    const int32_t count = readCount(false);
    if (count <= 0) return;
    n2 = count;
    // Definitions are added as they are reached: an announced count is only a claim.
    for (int32_t i = 0; i < count; ++i) {
        uint16_t tag = 0;
        in_.readChecked(tag);
        if (tag == kNewClassTag) {
            readClassName(); // Jw_cad's "CDataList"; the name is not compared
            ++counter_;
        } else if (tag == kLongIndexTag) {
            uint32_t wide = 0;
            in_.read(wide);
        }

        lists.EntBlockDef.append(TEntJwwBlockDef{});
        lists.EntBlockDefN = static_cast<int32_t>(lists.EntBlockDef.size());
        TEntJwwBlockDef& def = lists.EntBlockDef.last();
        const char* p = recordBytes(kBlockDefFixedSize, true);
        def.att = decodeAttr(p);
        def.nNumber = at<uint32_t>(p, 15);
        def.bRefferd = at<uint32_t>(p, 19);
        def.dtime = at<uint32_t>(p, 23);
        if (def.dtime & kDtimeReplaced) {
            in_.skip(kDtimeExtraBytes);
            def.dtime = static_cast<uint32_t>(i + 1);
        }
        ++counter_;
        def.strName = readString();

        uint16_t narrow = 0;
        in_.read(narrow);
        def.N = readWideCount(in_, narrow);
        if (def.N < 1) continue;
        def.mNo.reserve(std::min<qsizetype>(def.N, in_.remaining() / kMinObjectBytes));
        Sink sink{def.mNo,     def.mLine,  def.mLineN,  def.mEnko,  def.mEnkoN,
                  def.mTen,    def.mTenN,  def.mMoji,   def.mMojiN, def.mSunpo,
                  def.mSunpoN, def.mSolid, def.mSolidN, def.mBlock, def.mBlockN};
        readObjects(def.N, sink);
    }
}

JwStreamResult ReadEntityStream(ByteCursor& in, int32_t version, JwStringMode strings,
                                bool& mojiEncode, JwEntityLists& lists, int32_t& n1, int32_t& n2,
                                const std::function<void()>& after) {
    JwStreamResult result;
    JwObjectStream stream(in, version, strings, mojiEncode);
    try {
        stream.ReadMainList(lists, n1, n2);
        stream.ReadBlockDefs(lists, n2);
        if (after) after();
    } catch (...) {
        // "File I/O Error" (or an allocation that failed): what was read stays.
        result.complete = false;
    }
    result.endOffset = in.pos();
    result.skippedTags = stream.skippedTags();
    try {
        lists.MakeBlockTree();
    } catch (...) {
        result.complete = false;
    }
    return result;
}

} // namespace qelt
