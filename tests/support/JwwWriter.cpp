/*
 * Writes JWW drawings for tests. LeWriter appends little-endian values and WriteStr appends
 * length-prefixed strings. WriteJwwHeader writes the header, whose fields depend on the version.
 * JwObjectWriter writes the counts, class tags and entity records of the object stream, with one
 * class table and counter shared by the main list and the block definitions, so its calls must
 * follow the file's order. BuildJww runs these steps in order, appends images from version 700 on,
 * and can report where each part lies. RecordHex renders single records through the same body
 * writers, and the Sample functions derive every field from a seed.
 */
#include "support/JwwWriter.h"

#include "util/TextUtils.h"

#include <bit>
#include <zlib.h>

namespace qelt::testing {
namespace {

// Indexed by entity kind. Kind 0 has no class, and block definitions use kListClassName instead.
constexpr std::array<const char*, 8> kClassNames = {
    nullptr,     "CDataSen",    "CDataEnko",  "CDataTen",
    "CDataMoji", "CDataSunpou", "CDataSolid", "CDataBlock",
};
constexpr const char* kListClassName = "CDataList";
constexpr uint16_t kSchema = 1;

} // namespace

// --- Values and strings --------------------------------------------------------------------

LeWriter& LeWriter::u8(uint8_t v) {
    // Every wider value is built from this one, low byte first: u32(0x01020304) appends 04 03 02
    // 01.
    bytes.append(static_cast<char>(v));
    return *this;
}

LeWriter& LeWriter::u16(uint16_t v) {
    return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8));
}

LeWriter& LeWriter::u32(uint32_t v) {
    return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
}

LeWriter& LeWriter::f64(double v) {
    // A double goes out as its 64-bit IEEE pattern, low word first.
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
}

LeWriter& LeWriter::raw(QByteArrayView b) {
    bytes.append(b.data(), b.size());
    return *this;
}

LeWriter& LeWriter::zeros(qsizetype n) {
    bytes.append(n, '\0');
    return *this;
}

void WriteStrBytes(LeWriter& w, QByteArrayView b, StrForm form) {
    // Auto writes a one-byte length below 255. From 255 up, or in any other form, it writes 0xFF
    // and a 16-bit length. For example, 10 bytes give 0A and 300 give FF 2C 01.
    if (form == StrForm::Auto && b.size() < 255) {
        w.u8(static_cast<uint8_t>(b.size()));
    } else {
        w.u8(0xFF).u16(static_cast<uint16_t>(b.size()));
    }
    w.raw(b);
}

void WriteStr(LeWriter& w, const QString& s, StrForm form) {
    // Forms other than UTF-16 go through TextToAnsiBytes and the byte-string rules above.
    if (form != StrForm::Utf16) {
        WriteStrBytes(w, TextToAnsiBytes(s), form);
        return;
    }
    // The marker is FF, then FE FF as the 16-bit 0xFFFE. The count of UTF-16 units follows in the
    // same one- or three-byte form, then the units themselves.
    w.u8(0xFF).u16(0xFFFE);
    if (s.size() < 255)
        w.u8(static_cast<uint8_t>(s.size()));
    else
        w.u8(0xFF).u16(static_cast<uint16_t>(s.size()));
    for (QChar c : s)
        w.u16(c.unicode());
}

// --- Header --------------------------------------------------------------------------------

JwwHeaderSpec::JwwHeaderSpec(int32_t version) {
    // Defaults: scales and zoom factors are 1, zoom slots 1 to 8 have no layer group (-1), and the
    // text size is 3.
    hd.jwID = QStringLiteral("JwwData.");
    hd.jwVer = version;
    hd.dPrtBairitsu = hd.dMemoriHyoujiMin = hd.dMemoriX = hd.dMemoriY = 1;
    hd.dBairitsu = hd.dHanniBairitsu = 1;
    for (int i = 1; i <= 8; ++i) {
        hd.dZoomJumpBairitsu[i] = 1;
        hd.nZoomJumpGLay[i] = -1;
    }
    hd.dMojiSizeX = hd.dMojiSizeY = 3;
    // Every group and layer starts in state 2, and every group starts at scale 1.
    for (TEntJwwLayerGroup& g : groups) {
        g.anGLay = 2;
        g.adScale = 1;
    }
    for (TEntJwwLayer& l : layers)
        l.aanLay = 2;
    // Ten text types of growing size. Type 0 is 2 wide and 2.5 high, type 9 is 11 by 11.5, and
    // each type's colour is its number plus 1.
    for (int i = 0; i < 10; ++i)
        mojiTypes[i] = TEntJwwMojiType{2.0 + i, 2.5 + i, 0.5, i + 1};
}

void WriteJwwHeader(LeWriter& w, const JwwHeaderSpec& desc) {
    const TEntJwwHeader& h = desc.hd;
    const int32_t v = h.jwVer;
    // Cut or padded with zeros to exactly 8 bytes, so the version always lands at byte 8.
    w.raw(TextToAnsiBytes(h.jwID).leftJustified(8, '\0', true)); // no length prefix
    w.i32(v);
    WriteStr(w, h.strMemo);
    w.i32(h.nZumen).i32(h.nWriteGLay);
    // 16 groups, each followed by its 16 layers. Layer l of group g is entry g * 16 + l.
    for (int g = 0; g < 16; ++g) {
        const TEntJwwLayerGroup& grp = desc.groups[g];
        w.i32(grp.anGLay).i32(grp.anWriteLay).f64(grp.adScale).i32(grp.anGLayProtect);
        for (int l = 0; l < 16; ++l)
            w.i32(desc.layers[g * 16 + l].aanLay).i32(desc.layers[g * 16 + l].aanLayProtect);
    }
    w.zeros(56);
    w.i32(h.lnSunpou1).i32(h.lnSunpou2).i32(h.lnSunpou3).i32(h.lnSunpou4).i32(h.lnSunpou5);
    w.zeros(4);
    w.i32(h.nMaxDrawWid);
    w.f64(h.DPPrtGenten_x).f64(h.DPPrtGenten_y).f64(h.dPrtBairitsu).i32(h.nPrtSet);
    w.i32(h.nMemoriMode).f64(h.dMemoriHyoujiMin).f64(h.dMemoriX).f64(h.dMemoriY);
    w.f64(h.DpMemoriKjTen_x).f64(h.DpMemoriKjTen_y);
    for (const TEntJwwLayer& l : desc.layers)
        WriteStr(w, l.aStrLayName);
    for (const TEntJwwLayerGroup& g : desc.groups)
        WriteStr(w, g.aStrGLayName);
    w.f64(h.dKageLevel).f64(h.dKageIdo).i32(h.nKage9_15JiFlg).f64(h.dKabeKageLevel);
    // Version gates: below 300 these two values are left out. At 230 and below, only four zoom
    // jumps without a layer follow. Versions 223, 225 and 230 each add fields from that version
    // on, and 420 adds the extended colours and line types. Version 700 writes them all.
    if (v >= 300) w.f64(h.dTenkuuZuLevel).f64(h.dTenkuuZuEnkoR);
    w.i32(h.nMMTani3D).f64(h.dBairitsu).f64(h.DPGenten_x).f64(h.DPGenten_y);
    w.f64(h.dHanniBairitsu).f64(h.DPHanniGenten_x).f64(h.DPHanniGenten_y);
    if (v > 230) {
        for (int i = 1; i <= 8; ++i)
            w.f64(h.dZoomJumpBairitsu[i])
                .f64(h.DPZoomJumpGenten_x[i])
                .f64(h.DPZoomJumpGenten_y[i])
                .i32(h.nZoomJumpGLay[i]);
        w.f64(h.dDm11).f64(h.dDm12).f64(h.dDm13).i32(h.lnDm1).f64(h.dDm21).f64(h.dDm22);
        w.f64(h.dMojiBG).i32(h.nMojiBG);
    } else {
        for (int i = 1; i <= 4; ++i)
            w.f64(h.dZoomJumpBairitsu[i]).f64(h.DPZoomJumpGenten_x[i]).f64(h.DPZoomJumpGenten_y[i]);
    }
    for (double d : h.adFukusenSuuchi)
        w.f64(d);
    w.f64(h.dRyougawaFukusenTomeDe);
    for (const TEntJwwColorNo& c : desc.pens)
        w.i32(c.aPenColor).i32(c.anPenWidth);
    for (const TEntJwwColorNo& c : desc.pens)
        w.i32(c.aPrtPenColor).i32(c.anPrtPenWidth).f64(c.adPrtTenHankei);
    for (const TEntJwwLineTypeNo& t : desc.lineTypes1)
        w.i32(t.alLType)
            .i32(t.anTokushuSenUintDot)
            .i32(t.anTokushuSenPich)
            .i32(t.anPrtTokushuSenPich);
    for (const TEntJwwRandomLineNo& t : desc.randomLines)
        w.i32(t.alLType)
            .i32(t.anRandSenWide)
            .i32(t.anTokushuSenPich)
            .i32(t.anPrtRandSenWide)
            .i32(t.anPrtTokushuSenPich);
    for (const TEntJwwLineTypeNo& t : desc.lineTypes3)
        w.i32(t.alLType)
            .i32(t.anTokushuSenUintDot)
            .i32(t.anTokushuSenPich)
            .i32(t.anPrtTokushuSenPich);
    w.i32(h.nDrawGamenTen).i32(h.nDrawPrtTen).i32(h.nBitMapFirstDraw).i32(h.nGyakuDraw);
    w.i32(h.nGyakuSearch).i32(h.nColorPrint).i32(h.nLayJunPrint).i32(h.nColJunPrint);
    w.i32(h.nPrtRenzoku).i32(h.nPrtKyoutsuuGray);
    // Two values share one field: nPrtDpi 3 with nPrtDispOnlyNonDraw 1 is written as 31.
    w.i32(h.nPrtDpi * 10 + h.nPrtDispOnlyNonDraw);
    if (v >= 223) {
        w.i32(h.lnDrawTime).i32(h.nEyeInit).i32(h.dEye_H_Ichi_1).i32(h.dEye_H_Ichi_2);
        w.i32(h.dEye_H_Ichi_3).f64(h.dEye_Z_Ichi_1).f64(h.dEye_Y_Ichi_1).f64(h.dEye_Z_Ichi_2);
        w.f64(h.dEye_Y_Ichi_2).f64(h.dEye_V_Ichi_3);
    }
    if (v >= 225)
        w.f64(h.dSenNagasaSnpou).f64(h.dBoxSunpouX).f64(h.dBoxSunpouY).f64(h.dEnHankeiSnpou);
    if (v >= 230) w.i32(h.nSolidNinniColor).i32(h.SolidColor);
    if (v >= 420) {
        for (const TEntJwwColorExNo& c : desc.colorsEx)
            w.i32(c.aPenColor).i32(c.anPenWidth);
        for (const TEntJwwColorExNo& c : desc.colorsEx) {
            WriteStr(w, c.astrUDColorName);
            w.i32(c.aPrtPenColor).i32(c.anPrtPenWidth).f64(c.adPrtTenHankei);
        }
        for (const TEntJwwLineTypeExNo& t : desc.lineTypesEx)
            w.i32(t.alLType)
                .i32(t.anTokushuSenUintDot)
                .i32(t.anTokushuSenPich)
                .i32(t.anPrtTokushuSenPich);
        for (const TEntJwwLineTypeExNo& t : desc.lineTypesEx) {
            WriteStr(w, t.astrUDLTypeName);
            w.i32(t.anUDLTypeSegment);
            for (int i = 1; i <= 10; ++i)
                w.f64(t.aadUDLTypePitch[i]);
        }
    }
    for (const TEntJwwMojiType& m : desc.mojiTypes)
        w.f64(m.adMojiX).f64(m.adMojiY).f64(m.adMojiD).i32(m.anMojiCol);
    w.f64(h.dMojiSizeX).f64(h.dMojiSizeY).f64(h.dMojiKankaku).i32(h.nMojiColor).i32(h.nMojiShu);
    w.f64(h.dMojiSeiriGyouKan).f64(h.dMojiSeiriSuu).i32(h.nMojiKijunZureOn);
    w.f64(h.adMojiKijunZureX0).f64(h.adMojiKijunZureX1).f64(h.adMojiKijunZureX2);
    w.f64(h.adMojiKijunZureY0).f64(h.adMojiKijunZureY1).f64(h.adMojiKijunZureY2);
}

// --- Object stream -------------------------------------------------------------------------

JwObjectWriter::JwObjectWriter(LeWriter& out, int32_t version) : out_(out), version_(version) {}

void JwObjectWriter::count(int64_t n) {
    // A count below 0xFFFF takes two bytes. Larger ones, or any count when wideCounts is set, take
    // FF FF and four bytes, so 0x7FFFFFFF gives FF FF FF FF FF 7F.
    if (!wideCounts && n < 0xFFFF) {
        out_.u16(static_cast<uint16_t>(n));
        return;
    }
    out_.u16(0xFFFF).u32(static_cast<uint32_t>(n));
}

namespace {
void indexTag(LeWriter& out, TagForm form, int64_t index) {
    if (form == TagForm::Short) {
        // The short form sets the top bit of a 16-bit index, so index 3 is written 03 80.
        out.u16(static_cast<uint16_t>(0x8000 | index));
        return;
    }
    // The long form writes 7FFF, then the index in 32 bits, with the top bit also set for
    // LongFlagged.
    out.u16(0x7FFF).u32(static_cast<uint32_t>(index) |
                        (form == TagForm::LongFlagged ? 0x80000000u : 0));
}

void newClassTag(LeWriter& out, const char* name) {
    // The name's bytes follow its 16-bit length with no terminator. For CDataSen this is FF FF 01
    // 00 08 00, then the 8 letters.
    out.u16(0xFFFF).u16(kSchema).u16(static_cast<uint16_t>(qstrlen(name))).raw(name);
}
} // namespace

void JwObjectWriter::tag(int32_t kind) {
    // tagOffsets marks where each tag starts and bodyOffsets where its record begins. BuildJww
    // hands both lists to the layout.
    tagOffsets.append(out_.size());
    // The first object of a kind writes the class name and takes the next counter_ value as its
    // class index. Later objects of that kind write only the index, in the form `tags` selects. A
    // 0 in classIndex_ marks a class not yet written.
    if (classIndex_[kind] == 0) {
        newClassTag(out_, kClassNames[kind]);
        classIndex_[kind] = counter_++;
    } else {
        indexTag(out_, tags, classIndex_[kind]);
    }
    bodyOffsets.append(out_.size());
}

void JwObjectWriter::attr(const TEntJwwAttr& a) {
    out_.u32(a.lGroup).u8(a.nPenStyle).u16(a.nPenColor);
    // The pen width is written only above version 350, making the attribute 15 bytes there and 13
    // otherwise.
    if (version_ > 350) out_.u16(a.nPenWidth);
    out_.u16(a.nLayer).u16(a.nGLayer).u16(a.sFlg);
}

void JwObjectWriter::line(const TEntJwwLine& r) {
    attr(r.att);
    out_.f64(r.start_x).f64(r.start_y).f64(r.end_x).f64(r.end_y);
}

void JwObjectWriter::point(const TEntJwwTen& r) {
    attr(r.att);
    out_.f64(r.start_x).f64(r.start_y).u32(r.bKariten);
    // Only code points carry their code, angle and scale. Other points end after bKariten.
    if (r.att.nPenStyle == kCodePointStyle) out_.u32(r.nCode).f64(r.radKaitenKaku).f64(r.dBairitsu);
}

void JwObjectWriter::mojiFixedAndStrings(const TEntJwwMoji& r) {
    attr(r.att);
    out_.f64(r.start_x).f64(r.start_y).f64(r.end_x).f64(r.end_y).u32(r.nMojiShu);
    out_.f64(r.dSizeX).f64(r.dSizeY).f64(r.dKankaku).f64(r.degKakudo);
    // The font name comes before the text.
    WriteStr(out_, r.strFontName, strings);
    WriteStr(out_, r.str, strings);
}

void JwObjectWriter::body(const TEntJwwLine& r) {
    line(r);
}

void JwObjectWriter::body(const TEntJwwEnko& r) {
    attr(r.att);
    out_.f64(r.start_x).f64(r.start_y).f64(r.dHankei).f64(r.radKaishiKaku).f64(r.radEnkoKaku);
    out_.f64(r.radKatamukiKaku).f64(r.dHenpeiRitsu).u32(r.bZenEnFlg);
}

void JwObjectWriter::body(const TEntJwwTen& r) {
    point(r);
}

void JwObjectWriter::body(const TEntJwwMoji& r) {
    mojiFixedAndStrings(r);
}

void JwObjectWriter::body(const TEntJwwSunpo& r) {
    attr(r.att);
    // The line and the text then write their own attributes, after the dimension's.
    line(r.Sen);
    mojiFixedAndStrings(r.Moji);
    // Before version 420 a dimension ends after its text.
    if (version_ < 420) return;
    out_.u16(r.bSxfMode);
    line(r.Ho1);
    line(r.Ho2);
    for (const TEntJwwTen* p : {&r.Te1, &r.Te2, &r.Kt1, &r.Kt2})
        point(*p);
}

void JwObjectWriter::body(const TEntJwwSolid& r) {
    attr(r.att);
    out_.f64(r.start_x).f64(r.start_y).f64(r.end_x).f64(r.end_y);
    out_.f64(r.DPoint2_x).f64(r.DPoint2_y).f64(r.DPoint3_x).f64(r.DPoint3_y);
    // Only a solid whose pen colour is kSolidOwnColor stores its own colour.
    if (r.att.nPenColor == kSolidOwnColor) out_.u32(r.Color);
}

void JwObjectWriter::body(const TEntJwwBlock& r) {
    attr(r.att);
    out_.f64(r.DPKijunTen_x).f64(r.DPKijunTen_y).f64(r.dBairitsuX).f64(r.dBairitsuY);
    out_.f64(r.radKaitenKaku).u32(r.nNumber);
}

void JwObjectWriter::objects(std::optional<int64_t> claimed, const QList<TEntJwwNo>& order,
                             const QList<TEntJwwLine>& line, const QList<TEntJwwEnko>& enko,
                             const QList<TEntJwwTen>& ten, const QList<TEntJwwMoji>& moji,
                             const QList<TEntJwwSunpo>& sunpo, const QList<TEntJwwSolid>& solid,
                             const QList<TEntJwwBlock>& block) {
    // The count written is the claimed one if given, otherwise the number of entries. The entries
    // written are the same either way.
    count(claimed.value_or(order.size()));
    for (const TEntJwwNo& e : order) {
        // EntNo indexes the list of the entry's kind. An entry of any other kind is counted but
        // writes nothing.
        switch (e.EntType) {
        case JwwKind::Line:
            object(e.EntType, line[e.EntNo]);
            break;
        case JwwKind::Enko:
            object(e.EntType, enko[e.EntNo]);
            break;
        case JwwKind::Ten:
            object(e.EntType, ten[e.EntNo]);
            break;
        case JwwKind::Moji:
            object(e.EntType, moji[e.EntNo]);
            break;
        case JwwKind::Sunpo:
            object(e.EntType, sunpo[e.EntNo]);
            break;
        case JwwKind::Solid:
            object(e.EntType, solid[e.EntNo]);
            break;
        case JwwKind::Block:
            object(e.EntType, block[e.EntNo]);
            break;
        default:
            break;
        }
    }
}

void JwObjectWriter::mainList(const JwEntityLists& l, std::optional<int64_t> claimed) {
    objects(claimed, l.EntNo, l.EntLine, l.EntEnko, l.EntTen, l.EntMoji, l.EntSunpo, l.EntSolid,
            l.EntBlock);
}

void JwObjectWriter::blockDef(const TEntJwwBlockDef& def) {
    tagOffsets.append(out_.size());
    // Uses the same first-use-then-index scheme as tag(), for the list class shared by all
    // definitions.
    if (listClassIndex_ == 0) {
        newClassTag(out_, kListClassName);
        listClassIndex_ = counter_++;
    } else {
        indexTag(out_, tags, listClassIndex_);
    }
    attr(def.att);
    out_.u32(def.nNumber).u32(def.bRefferd).u32(def.dtime);
    // A set top bit in dtime makes the definition carry 8 more bytes.
    if (def.dtime & 0x80000000u) out_.raw("\x11\x22\x33\x44\x55\x66\x77\x88");
    // The definition itself takes a number from counter_. If counter_ is c and the list class is
    // new, the class takes c, the definition c + 1, and the next new class c + 2.
    ++counter_;
    WriteStr(out_, def.strName, strings);
    // Members are always written with their true count; no claim applies inside a definition.
    objects({}, def.mNo, def.mLine, def.mEnko, def.mTen, def.mMoji, def.mSunpo, def.mSolid,
            def.mBlock);
}

void JwObjectWriter::blockDefs(const QList<TEntJwwBlockDef>& defs, std::optional<int64_t> claimed) {
    count(claimed.value_or(defs.size()));
    for (const TEntJwwBlockDef& d : defs)
        blockDef(d);
}

QByteArray BuildJww(const JwwFixture& f, JwwLayout* layout) {
    LeWriter w;
    WriteJwwHeader(w, f.header);
    JwwLayout marks;
    // Offsets in the output: the end of the header, the start of the definitions and the start of
    // the images.
    marks.headerEnd = w.size();
    JwObjectWriter stream(w, f.header.hd.jwVer);
    stream.strings = f.strings;
    stream.tags = f.tags;
    stream.wideCounts = f.wideCounts;
    stream.mainList(f.lists, f.claimedEntities);
    marks.blockDefsStart = w.size();
    stream.blockDefs(f.lists.EntBlockDef, f.claimedBlockDefs);
    marks.imagesStart = w.size();
    // Images exist only from version 700 on: a count, then for each image its name, a 32-bit size
    // and its bytes. When claimedImages and storedSize are given, they replace the true count and
    // size, while the bytes written stay the same.
    if (f.header.hd.jwVer >= 700) {
        w.i32(static_cast<int32_t>(f.claimedImages.value_or(f.images.size())));
        for (const JwwImageSpec& image : f.images) {
            WriteStr(w, image.name);
            w.i32(image.storedSize.value_or(static_cast<int32_t>(image.bytes.size())));
            w.raw(image.bytes);
        }
    }
    marks.tagOffsets = stream.tagOffsets;
    marks.bodyOffsets = stream.bodyOffsets;
    // layout is optional; passing null skips the report.
    if (layout) *layout = marks;
    return w.bytes;
}

QByteArray GzipBytes(QByteArrayView plain) {
    z_stream zs{};
    // Fastest level with the gzip wrapper. If setup fails, the result is empty.
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // Sized by deflateBound, so the single Z_FINISH call has room for the whole stream. The result
    // is then cut to total_out.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(plain.size()))),
                   Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zs.avail_in = static_cast<uInt>(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// --- Comparing records ---------------------------------------------------------------------

namespace {
template <typename R> std::string hexOf(const R& r) {
    LeWriter w;
    // Renders the record body alone, without a tag, at version 700 with UTF-16 strings, as
    // space-separated hex.
    JwObjectWriter writer(w, 700);
    writer.strings = StrForm::Utf16;
    writer.body(r);
    return w.bytes.toHex(' ').toStdString();
}
} // namespace

std::string RecordHex(const TEntJwwLine& r) {
    return hexOf(r);
}
std::string RecordHex(const TEntJwwEnko& r) {
    return hexOf(r);
}
std::string RecordHex(const TEntJwwTen& r) {
    // Every field, also the marker fields of a point that is no code point.
    LeWriter w;
    JwObjectWriter writer(w, 700);
    writer.body(r);
    if (r.att.nPenStyle != kCodePointStyle) w.u32(r.nCode).f64(r.radKaitenKaku).f64(r.dBairitsu);
    return w.bytes.toHex(' ').toStdString();
}
std::string RecordHex(const TEntJwwMoji& r) {
    return hexOf(r);
}
std::string RecordHex(const TEntJwwSunpo& r) {
    std::string s = hexOf(r);
    // body writes the points' marker fields only for code points, so appending each point's own
    // RecordHex exposes the other points' markers too.
    for (const TEntJwwTen* p : {&r.Te1, &r.Te2, &r.Kt1, &r.Kt2})
        s += " | " + RecordHex(*p);
    return s;
}
std::string RecordHex(const TEntJwwSolid& r) {
    // body writes Color only for own-colour solids, so it is appended in decimal to be compared in
    // every case.
    return hexOf(r) + " | " + std::to_string(r.Color);
}
std::string RecordHex(const TEntJwwBlock& r) {
    return hexOf(r);
}

// --- Sample records ------------------------------------------------------------------------

TEntJwwAttr SampleAttr(int seed) {
    TEntJwwAttr a;
    // Every field follows from seed. Seed 5 gives group 0x01020309, pen style and colour 6, width
    // 30, layer 5, layer group 0 and flag 0x0105.
    a.lGroup = 0x01020304u + static_cast<uint32_t>(seed);
    a.nPenStyle = static_cast<uint8_t>(1 + seed % 9);
    a.nPenColor = static_cast<uint16_t>(1 + seed % 9);
    a.nPenWidth = static_cast<uint16_t>(25 + seed);
    a.nLayer = static_cast<uint16_t>(seed % 16);
    a.nGLayer = static_cast<uint16_t>((seed / 16) % 16);
    a.sFlg = static_cast<uint16_t>(0x0100 + seed);
    return a;
}

TEntJwwLine SampleLine(int seed) {
    return TEntJwwLine{SampleAttr(seed), 1.5 + seed, -2.25, 100.0 + seed, 200.125};
}

TEntJwwEnko SampleEnko(int seed) {
    return TEntJwwEnko{SampleAttr(seed), 10.0 + seed, 20.0, 5.5, 0.25, 1.5, 0.125, 0.75, 1u};
}

TEntJwwTen SampleTen(int seed, bool codePoint) {
    TEntJwwTen t{SampleAttr(seed), 3.0 + seed, 4.0, 1u, 0, 0, 1};
    // The code-point form sets the three marker fields, which body writes only for that style.
    if (codePoint) {
        t.att.nPenStyle = kCodePointStyle;
        t.nCode = 7;
        t.radKaitenKaku = 0.5;
        t.dBairitsu = 2.5;
    }
    return t;
}

TEntJwwMoji SampleMoji(int seed, const QString& text) {
    TEntJwwMoji m;
    m.att = SampleAttr(seed);
    m.start_x = 1.0 + seed;
    m.start_y = 2.0;
    m.end_x = 31.0 + seed;
    m.end_y = 2.0;
    m.nMojiShu = 10003;
    m.dSizeX = 3.5;
    m.dSizeY = 4.0;
    m.dKankaku = 0.25;
    m.degKakudo = 30;
    m.strFontName = QStringLiteral("ＭＳ ゴシック");
    m.str = text;
    return m;
}

TEntJwwSunpo SampleSunpo(int seed) {
    TEntJwwSunpo s;
    s.att = SampleAttr(seed);
    s.Sen = SampleLine(seed + 1);
    s.Moji = SampleMoji(seed + 2, QStringLiteral("1,000"));
    s.bSxfMode = 3;
    s.Ho1 = SampleLine(seed + 3);
    s.Ho2 = SampleLine(seed + 4);
    s.Te1 = SampleTen(seed + 5);
    s.Te2 = SampleTen(seed + 6, true);
    s.Kt1 = SampleTen(seed + 7);
    s.Kt2 = SampleTen(seed + 8, true);
    // Points of a dimension that are no code points carry zeros, not the default scale.
    for (TEntJwwTen* p : {&s.Te1, &s.Kt1})
        p->dBairitsu = 0;
    return s;
}

TEntJwwSolid SampleSolid(int seed, bool ownColor) {
    TEntJwwSolid s{SampleAttr(seed), 1, 2, 3, 4, 5, 6, 7.0 + seed, 8, 0};
    // A plain solid uses pen colour 2. The own-colour form sets kSolidOwnColor and a colour, the
    // only case in which body writes it.
    s.att.nPenColor = ownColor ? kSolidOwnColor : 2;
    if (ownColor) s.Color = 0x00336699u;
    return s;
}

TEntJwwBlock SampleBlock(int seed, uint32_t number) {
    return TEntJwwBlock{SampleAttr(seed), 10.0 + seed, 20.0, 1.0, 1.0, 0.0, number};
}

TEntJwwBlock Insert(uint32_t number, double x, double y, double sx, double sy, double rad) {
    // Every other field of the block keeps its default.
    TEntJwwBlock b;
    b.DPKijunTen_x = x;
    b.DPKijunTen_y = y;
    b.dBairitsuX = sx;
    b.dBairitsuY = sy;
    b.radKaitenKaku = rad;
    b.nNumber = number;
    return b;
}

} // namespace qelt::testing
