#include "formats/JwcData.h"

#include "support/JwcWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qelt {
namespace {

using fixtures::JwcArcRecord;
using fixtures::JwcFixture;
using fixtures::JwcScaleKind;
using fixtures::JwcTextRecord;
using fixtures::WriteJwc;

bool Read(TJwcData& jwc, const QByteArray& bytes) {
    return jwc.FileInBytes(QByteArrayView(bytes));
}

std::string u8(const QString& s) {
    return s.toStdString();
}

// A drawing with one entity of every kind and some table content; file units are mm (psize 0
// spans 1189 mm by 1189 units).
JwcFixture SmallDrawing(JwcScaleKind kind) {
    JwcFixture f;
    f.scaleKind = kind;
    f.psize = 0;
    f.drawWidth = 1189;
    f.comment1 = "memo one";
    f.comment2 = "memo two";
    f.vtenCount = 1;
    f.vten[1] = {10, 20, 0x23};
    f.vten[100] = {-1, -2, 0xFF};
    f.mojiTypes[1] = {1, 20, 25, 5};
    f.mojiTypes[10] = {5, 100, 110, 10};
    f.groupScales = {1, 50, 100, 200, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30};
    f.groupSrch[2] = 1;
    f.groupDisp[2] = 1;
    f.groupWLay[2] = 0x2C;
    f.laySrch[0x2C] = 1;
    f.layDisp[0x2C] = 1;
    f.layDisp[255] = 1;
    f.lines = {{1, 2, 3, 4, 2, 5, 0x2C, 0, 0, 0}};
    f.arcs = {{100, 200, 50, 5000, 0, 90 << 16, 30 << 16, 1, 3, 0x10, 0, 0, 0x44}};
    f.pool = QByteArray("door\0window\0", 12);
    f.texts = {{5, 6, 7, 8, 5, 3, 0x21, 0x20}, {9, 9, 9, 9, 0, 1, 0}};
    f.points = {{11, 12, 0x0F, 7, 1, 2}};
    f.layerNames[0] = "wall";
    f.layerNames[255] = "last";
    f.groupNames[0] = "plan";
    f.groupNames[15] = "sixteenth group";
    return f;
}

TEST(JwcReader, FileCheckAcceptsOnlyTheExactSignature) {
    struct Case {
        QByteArray head;
        bool expected;
    };
    const std::vector<Case> cases{
        {fixtures::JwcIdText(JwcScaleKind::Float32), true},     // a whole identification
        {"jw_cad(c)data.......", true},                         // exactly the 20 bytes
        {QByteArray("jw_cad(c)data\0\0\0\0\0\0\0", 20), false}, // zero bytes after the name
        {"jw_cad(c)data......", false},                         // 19 bytes
        {"jw_cad(c)sym........................", false},        // a JWK figure
        {"JW_CAD(C)DATA.......", false},                        // case matters
        {"", false},                                            // empty file
    };
    for (const Case& c : cases)
        EXPECT_EQ(TJwcData::FileCheckBytes(QByteArrayView(c.head)), c.expected)
            << c.head.toStdString();
}

TEST(JwcReader, ReadsFromAFileAndFailsOnAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plan.jwc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteJwc(SmallDrawing(JwcScaleKind::Float32)));
    file.close();

    TJwcData jwc;
    EXPECT_TRUE(TJwcData::FileCheck(path));
    EXPECT_TRUE(jwc.FileIn(path));
    EXPECT_EQ(jwc.lineN, 1);

    const QString missing = dir.filePath(QStringLiteral("missing.jwc"));
    FileCheckReason why;
    EXPECT_FALSE(TJwcData::FileCheck(missing, why));
    EXPECT_EQ(why.failure, FileCheckFailure::CannotRead);
    EXPECT_FALSE(TJwcData::FileCheck(missing));
    EXPECT_FALSE(jwc.FileIn(missing));
    EXPECT_EQ(jwc.lineN, 0);
    EXPECT_TRUE(jwc.EntLine.isEmpty());
}

// Both ways of storing the group scales: with 2-byte scales every later block sits 32 bytes
// earlier, so every table and entity must still land in its place.
TEST(JwcReader, ReadsEveryBlockWithEitherKindOfGroupScales) {
    for (JwcScaleKind kind : {JwcScaleKind::Float32, JwcScaleKind::UInt16}) {
        SCOPED_TRACE(kind == JwcScaleKind::Float32 ? "float32 scales" : "uint16 scales");
        TJwcData jwc;
        ASSERT_TRUE(Read(jwc, WriteJwc(SmallDrawing(kind))));
        const TEntJwcHeader& h = jwc.Enthd;
        EXPECT_EQ(h.scaleF, kind == JwcScaleKind::Float32);
        EXPECT_EQ(u8(h.jwID), fixtures::JwcIdText(kind).toStdString());
        EXPECT_EQ(u8(h.comment1), "memo one");
        EXPECT_EQ(u8(h.comment2), "memo two");
        EXPECT_FLOAT_EQ(h.dataUnit, 1.0f);

        ASSERT_EQ(jwc.EntVten.size(), 101);
        EXPECT_FLOAT_EQ(jwc.EntVten[1].x, 10);
        EXPECT_FLOAT_EQ(jwc.EntVten[1].y, 20);
        EXPECT_EQ(jwc.EntVten[1].lay, 0x23);
        EXPECT_FLOAT_EQ(jwc.EntVten[100].y, -2);
        EXPECT_EQ(jwc.EntVten[100].lay, 0xFF);

        ASSERT_EQ(jwc.EntMjtp.size(), 12);
        EXPECT_EQ(jwc.EntMjtp[1].penNo, 1);
        EXPECT_EQ(jwc.EntMjtp[1].height, 25);
        EXPECT_EQ(jwc.EntMjtp[10].width, 100);
        EXPECT_EQ(jwc.EntMjtp[10].dist, 10);
        EXPECT_EQ(jwc.EntMjtp[11].width, 0); // not in the file

        ASSERT_EQ(jwc.EntLgrp.size(), 16);
        ASSERT_EQ(jwc.EntLay.size(), 256);
        EXPECT_FLOAT_EQ(jwc.EntLgrp[1].scale, 50);
        EXPECT_FLOAT_EQ(jwc.EntLgrp[3].scale, 200);
        EXPECT_FLOAT_EQ(jwc.EntLgrp[15].scale, 30);
        EXPECT_EQ(jwc.EntLgrp[2].srchF, 1);
        EXPECT_EQ(jwc.EntLgrp[2].dispF, 1);
        EXPECT_EQ(jwc.EntLgrp[2].w_lay, 0x2C);
        EXPECT_EQ(jwc.EntLgrp[1].dispF, 0);
        EXPECT_EQ(jwc.EntLay[0x2C].srchF, 1);
        EXPECT_EQ(jwc.EntLay[0x2C].dispF, 1);
        EXPECT_EQ(jwc.EntLay[255].dispF, 1);
        EXPECT_EQ(jwc.EntLay[255].srchF, 0);

        ASSERT_EQ(jwc.lineN, 1);
        const TEntJwcLine& l = jwc.EntLine[0];
        EXPECT_EQ(std::vector<float>({l.x1, l.y1, l.x2, l.y2}), std::vector<float>({1, 2, 3, 4}));
        EXPECT_EQ(std::vector<int>({l.typ, l.col, l.lay}), std::vector<int>({2, 5, 0x2C}));

        ASSERT_EQ(jwc.arcN, 1);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].r, 50);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].h, 0.5f);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].et, 90);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].tt, 30);
        EXPECT_EQ(jwc.EntArc[0].lay, 0x10);
        EXPECT_EQ(jwc.EntArc[0].flg3, 0x44);

        // Texts come before the string pool and the points after it.
        ASSERT_EQ(jwc.mojiN, 2);
        EXPECT_EQ(u8(jwc.EntMoji[0].s), "window");
        EXPECT_EQ(u8(jwc.EntMoji[1].s), "door");
        EXPECT_EQ(jwc.EntMoji[0].no, 3);
        EXPECT_EQ(jwc.EntMoji[0].flg1, kJwcMojiVerticalFlag);
        EXPECT_FLOAT_EQ(jwc.EntMoji[0].y2, 8);
        ASSERT_EQ(jwc.tenN, 1);
        EXPECT_FLOAT_EQ(jwc.EntTen[0].x, 11);
        EXPECT_FLOAT_EQ(jwc.EntTen[0].y, 12);
        EXPECT_EQ(jwc.EntTen[0].col, 7);
        EXPECT_EQ(jwc.EntTen[0].flg2, 2);

        EXPECT_EQ(u8(jwc.EntLay[0].name), "wall");
        EXPECT_EQ(u8(jwc.EntLay[255].name), "last");
        EXPECT_EQ(u8(jwc.EntLay[1].name), "");
        EXPECT_EQ(u8(jwc.EntLgrp[0].name), "plan");
        EXPECT_EQ(u8(jwc.EntLgrp[15].name), "sixteenth group");
    }
}

// File coordinates are in units of which drawWidth span the paper's long side.
TEST(JwcReader, ConvertsFileUnitsToPaperMillimetres) {
    struct Case {
        int psize;
        QByteArray drawWidth;
        float fileX;
        float expectedMm;
    };
    const std::vector<Case> cases{
        {3, "518", 518, 420},      // A3: the usual drawing width
        {3, "0", 518, 420},        // drawWidth 0 stands for 518
        {3, "junk", 259, 210},     // unreadable drawWidth reads as 0, so 518
        {4, "594", 594, 297},      // A4 with half-millimetre units
        {0, "1189", 1189, 1189},   // A0, 1 unit = 1 mm
        {14, "1000", 1, 100},      // the largest format: 100 m long side
        {8, "841", 841, 1682},     // 2A0
        {5, "400", 400, 400},      // no such format: drawWidth units are millimetres
        {-1, "250", 123.5, 123.5}, // nor this
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("psize " + std::to_string(c.psize) + ", drawWidth " +
                     c.drawWidth.toStdString());
        JwcFixture f;
        f.psize = c.psize;
        f.block2[30] = c.drawWidth;
        f.vten[7] = {c.fileX, c.fileX, 0};
        f.lines = {{c.fileX, 0, 0, c.fileX}};
        f.arcs = {{c.fileX, c.fileX, c.fileX}};
        f.texts = {{c.fileX, 0, 0, c.fileX}};
        f.points = {{c.fileX, c.fileX}};
        TJwcData jwc;
        ASSERT_TRUE(Read(jwc, WriteJwc(f)));
        const float mm = c.expectedMm;
        EXPECT_FLOAT_EQ(jwc.EntVten[7].y, mm);
        EXPECT_FLOAT_EQ(jwc.EntLine[0].x1, mm);
        EXPECT_FLOAT_EQ(jwc.EntLine[0].y2, mm);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].x, mm);
        EXPECT_FLOAT_EQ(jwc.EntArc[0].r, mm);
        EXPECT_FLOAT_EQ(jwc.EntMoji[0].x1, mm);
        EXPECT_FLOAT_EQ(jwc.EntMoji[0].y2, mm);
        EXPECT_FLOAT_EQ(jwc.EntTen[0].y, mm);
    }
    JwcFixture f;
    f.block2[30] = "0";
    TJwcData jwc;
    ASSERT_TRUE(Read(jwc, WriteJwc(f)));
    EXPECT_EQ(jwc.Enthd.drawWidth, 518);
    EXPECT_NEAR(jwc.Enthd.dataUnit, 420.0 / 518.0, 1e-6);
}

TEST(JwcReader, DecodesFixedPointArcs) {
    struct Case {
        uint16_t h;
        int32_t st, et, tt;
        float flatness, startDeg, endDeg, tiltDeg;
    };
    const std::vector<Case> cases{
        {10000, 90 * 65536, 0, 0, 1.0f, 90, 0, 0},                     // circle from 90°
        {5000, -45 * 65536, 270 * 65536, 32768, 0.5f, -45, 270, 0.5f}, // half flat, tilt ½°
        {0, 1, 359 * 65536, 0, 0, 1.0f / 65536, 359, 0},               // smallest angle step
        {65535, 0, 0, 180 * 65536, 6.5535f, 0, 0, 180},                // flatness above 1 as stored
    };
    JwcFixture f;
    f.psize = 0;
    f.drawWidth = 1189;
    for (const Case& c : cases)
        f.arcs.append({0, 0, 1, c.h, c.st, c.et, c.tt});
    TJwcData jwc;
    ASSERT_TRUE(Read(jwc, WriteJwc(f)));
    ASSERT_EQ(jwc.arcN, int(cases.size()));
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("arc " + std::to_string(k));
        EXPECT_FLOAT_EQ(jwc.EntArc[k].h, cases[k].flatness);
        EXPECT_FLOAT_EQ(jwc.EntArc[k].st, cases[k].startDeg);
        EXPECT_FLOAT_EQ(jwc.EntArc[k].et, cases[k].endDeg);
        EXPECT_FLOAT_EQ(jwc.EntArc[k].tt, cases[k].tiltDeg);
    }
}

// Texts address their strings as real-mode pointers; the pool starts at sBufAdr1.
TEST(JwcReader, FindsTextStringsByTheirAddressInThePool) {
    struct Case {
        int32_t poolOffset;
        std::string expected;
    };
    const std::vector<Case> cases{
        {0, "AB"},                       // first string
        {3, "CD"},                       // after the first zero byte
        {2, ""},                         // on a zero byte
        {6, "\xE6\x96\x87\xE5\xAD\x97"}, // Shift_JIS text
        {11, "EF"},                      // tab and carriage return removed
        {16, "Z"},                       // last pool byte, no zero after it in the file
        {17, ""},                        // one past the pool
        {-1, ""},                        // just below sBufAdr1
        {0x10000, ""},                   // far beyond the pool
    };
    JwcFixture f;
    f.poolAddress = 0x1234 * 16 + 8;
    f.pool = QByteArray("AB\0CD\0\x95\xB6\x8E\x9A\0E\tF\r\0Z", 17);
    for (const Case& c : cases)
        f.texts.append(JwcTextRecord{.poolOffset = c.poolOffset});
    f.points = {{3, 4}};
    TJwcData jwc;
    ASSERT_TRUE(Read(jwc, WriteJwc(f)));
    EXPECT_EQ(jwc.Enthd.sBufAdr1, 0x12348);
    EXPECT_EQ(jwc.Enthd.sBufAdr2, 0x12348 + 17);
    ASSERT_EQ(jwc.mojiN, int(cases.size()));
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(u8(jwc.EntMoji[k].s), cases[k].expected) << "pool offset " << cases[k].poolOffset;
    EXPECT_EQ(jwc.EntMoji[1].p, 0x12348 + 3);
    EXPECT_FLOAT_EQ(jwc.EntTen[0].y, 4 * jwc.Enthd.dataUnit); // the points follow the pool
}

// Without a pool (addresses equal or reversed) nothing is read between texts and points.
TEST(JwcReader, LeavesStringsEmptyWithoutAPool) {
    for (const QByteArray& end : {QByteArray("6000:0000"), QByteArray("5FFF:0000")}) {
        SCOPED_TRACE("sBufAdr2 " + end.toStdString());
        JwcFixture f;
        f.block4[1] = end;
        f.texts = {{.poolOffset = 0}};
        f.points = {{518, 259}};
        TJwcData jwc;
        ASSERT_TRUE(Read(jwc, WriteJwc(f)));
        EXPECT_EQ(u8(jwc.EntMoji[0].s), "");
        EXPECT_FLOAT_EQ(jwc.EntTen[0].x, 420);
        EXPECT_EQ(u8(jwc.EntLgrp[0].name), "");
    }
}

TEST(JwcReader, DecodesNamesWithinTheirFields) {
    JwcFixture f;
    f.layerNames[3] = "12345678"; // fills the field, no zero byte
    f.layerNames[4] = QByteArray("ab\x01\x1F"
                                 "c",
                                 5);          // control characters removed
    f.layerNames[5] = QByteArray("x\0yz", 4); // ends at the first zero byte
    f.groupNames[7] = "0123456789ABCDEF";
    f.groupNames[8] = "\x95\xB6\x8E\x9A";
    TJwcData jwc;
    ASSERT_TRUE(Read(jwc, WriteJwc(f)));
    EXPECT_EQ(u8(jwc.EntLay[3].name), "12345678");
    EXPECT_EQ(u8(jwc.EntLay[4].name), "abc");
    EXPECT_EQ(u8(jwc.EntLay[5].name), "x");
    EXPECT_EQ(u8(jwc.EntLay[6].name), "");
    EXPECT_EQ(u8(jwc.EntLgrp[7].name), "0123456789ABCDEF");
    EXPECT_EQ(u8(jwc.EntLgrp[8].name), "\xE6\x96\x87\xE5\xAD\x97");
}

// Every field of header blocks 2 to 4 gets a distinct value, so a field read from the wrong
// position shows. The counts claim records the file lacks: the header is kept all the same.
TEST(JwcHeader, ReadsEveryFieldFromItsPosition) {
    JwcFixture f;
    for (int k = 0; k < 32; ++k)
        f.block2[k] = QByteArray::number(200 + k);
    for (int k = 0; k < 28; ++k)
        f.block3[k] = QByteArray::number(300 + k) + ".5";
    for (int k = 2; k < 22; ++k)
        f.block4[k] = QByteArray::number(400 + k) + ".25";
    f.block4[0] = "0ABC:0012";
    f.block4[1] = "0ABD:0001";
    for (int k : {4, 5, 6, 7, 8, 9, 16, 17, 18})
        f.block3[k] = QByteArray::number(300 + k);
    for (int k : {20, 21})
        f.block4[k] = QByteArray::number(400 + k);
    TJwcData jwc;
    EXPECT_FALSE(Read(jwc, WriteJwc(f)));
    const TEntJwcHeader& h = jwc.Enthd;
    EXPECT_TRUE(h.para.isEmpty());

    using H = TEntJwcHeader;
    struct IntField {
        int32_t H::*field;
        int32_t expected;
    };
    const std::vector<IntField> ints{
        {&H::lineCount, 200},
        {&H::arcCount, 201},
        {&H::mojiCount, 202},
        {&H::tenCount, 203},
        {&H::vtenCount, 204},
        {&H::curFno, 205},
        {&H::curMfno, 206},
        {&H::curMlcol, 207},
        {&H::curMpcol, 208},
        {&H::wLayNo, 210},
        {&H::psize, 211},
        {&H::lcol, 212},
        {&H::ltyp, 213},
        {&H::drawtime, 218},
        {&H::drawWidth, 230},
        {&H::flgPthin, 231},
        {&H::locMR, 304},
        {&H::flgMconma, 305},
        {&H::flgMzeros, 306},
        {&H::typLside, 307},
        {&H::mvUnit, 308},
        {&H::mvKeta, 309},
        {&H::s1len, 316},
        {&H::sOrgXm, 317},
        {&H::sOrgYm, 318},
        {&H::flgHok, 420},
        {&H::flg25Dm, 421},
        {&H::sBufAdr1, 0xABC0 + 0x12},
        {&H::sBufAdr2, 0xABD0 + 1},
    };
    for (const IntField& c : ints)
        EXPECT_EQ(h.*c.field, c.expected) << "expected " << c.expected;
    struct FloatField {
        float H::*field;
        float expected;
    };
    const std::vector<FloatField> floats{
        {&H::wLayScale, 209},  {&H::plotOrgX, 214},   {&H::plotOrgY, 215},
        {&H::lpitch1, 216},    {&H::lpitch2, 217},    {&H::gridX, 225},
        {&H::gridY, 226},      {&H::gridOrgX, 227},   {&H::gridOrgY, 228},
        {&H::gridScale, 229},  {&H::mvDist, 300.5},   {&H::mtDist, 301.5},
        {&H::arLen, 302.5},    {&H::arAng, 303.5},    {&H::sOfsetXL, 310.5},
        {&H::sOfsetXM, 311.5}, {&H::sOfsetXR, 312.5}, {&H::sOfsetYD, 313.5},
        {&H::sOfsetYM, 314.5}, {&H::sOfsetYT, 315.5}, {&H::dlinDistB, 319.5},
        {&H::svScrnOX, 325.5}, {&H::svScrnOY, 326.5}, {&H::svScrnScl, 327.5},
        {&H::subZm0X, 402.25}, {&H::subZm0S, 404.25}, {&H::subZm2Y, 409.25},
        {&H::subZm4S, 416.25}, {&H::hiIdo, 417.25},   {&H::hiHi, 418.25},
        {&H::hiTaka, 419.25},
    };
    for (const FloatField& c : floats)
        EXPECT_FLOAT_EQ(h.*c.field, c.expected);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(h.penWidth[k], 219 + k);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(h.dlinDist[k], 320.5f + k);
    EXPECT_FLOAT_EQ(h.dataUnit, 1.0f); // psize 211 is no paper format
}

TEST(JwcHeader, SplitsTextBlocksAtCommas) {
    struct Case {
        QByteArray text;
        int count;
        QStringList expected;
    };
    using L = QStringList;
    const std::vector<Case> cases{
        {"1,2,3", 3, L{"1", "2", "3"}},                      // plain
        {"1,2", 4, L{"1", "2", "0", "0"}},                   // short: rest stays 0
        {"1,2,", 4, L{"1", "2", "0", "0"}},                  // nothing after a comma
        {"1,,3", 3, L{"1", "", "3"}},                        // empty field
        {"1,2,3,4", 3, L{"1", "2", "3,4"}},                  // last field takes the rest
        {QByteArray("12\0xy,34\0\0", 10), 2, L{"12", "34"}}, // NUL ends a field only
        {QByteArray("7\0\0\0\0", 5), 3, L{"7", "0", "0"}},   // zero padding
        {QByteArray("\x95\xB6,5", 4), 2, L{QString::fromUtf8("\xE6\x96\x87"), "5"}}, // decoded
    };
    for (const Case& c : cases)
        EXPECT_EQ(jwcio::HeaderFields(QByteArrayView(c.text), c.count), c.expected)
            << c.text.toHex(' ').toStdString();
}

TEST(JwcHeader, ReadsRealModeAddresses) {
    struct Case {
        QString field;
        int32_t expected;
    };
    const std::vector<Case> cases{
        {"1234:0010", 0x12340 + 0x10}, // 74576
        {"6000:0000", 393216},         // the default pool address
        {"FFFF:FFFF", 0xFFFF0 + 0xFFFF},
        {"abcd:00ef", 0xABCD0 + 0xEF}, // lower-case digits
        {"0000:0000", 0},
        {"12", 0x120},          // no offset
        {"zz34:0010", 0x10},    // an unreadable segment counts 0
        {"1234:00g0", 0x12340}, // an unreadable offset counts 0
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jwcio::RealModeAddress(c.field), c.expected) << u8(c.field);
}

TEST(JwcReader, ChoosesTheGroupScaleWidthFromTheIdentification) {
    struct Case {
        QByteArray jwId;
        bool scaleF;
    };
    const std::vector<Case> cases{
        {"jw_cad(c)data.........f", true},                   // 'f' is the 23rd character
        {"jw_cad(c)data........f.", false},                  // the 22nd does not count
        {"jw_cad(c)data.........F", false},                  // nor an upper-case F
        {"jw_cad(c)data........", false},                    // too short to have a 23rd character
        {QByteArray("jw_cad(c)data\0........f", 23), false}, // cut at the zero byte
    };
    for (const Case& c : cases) {
        JwcFixture f;
        f.jwId = c.jwId;
        f.scaleKind = c.scaleF ? JwcScaleKind::Float32 : JwcScaleKind::UInt16;
        f.groupScales[0] = 40;
        f.lines = {{518, 0, 0, 0}};
        TJwcData jwc;
        ASSERT_TRUE(Read(jwc, WriteJwc(f))) << c.jwId.toStdString();
        EXPECT_EQ(jwc.Enthd.scaleF, c.scaleF) << c.jwId.toStdString();
        EXPECT_FLOAT_EQ(jwc.EntLgrp[0].scale, 40);
        EXPECT_FLOAT_EQ(jwc.EntLine[0].x1, 420);
    }
}

TEST(JwcReader, GivesThePaperSizeOfTheHeader) {
    struct Case {
        int psize;
        double px, py;
    };
    const std::vector<Case> cases{
        {0, 1189, 841},   {1, 841, 594},     {2, 594, 420},      {3, 420, 297},
        {4, 297, 210},    {8, 1682, 1189},   {9, 2378, 1682},    {10, 3364, 2378},
        {11, 4756, 3364}, {12, 10000, 7073}, {13, 50000, 35366}, {14, 100000, 70732},
        {5, 1189, 841},  // codes 5 to 7 are no format: A0
        {-3, 1189, 841}, // nor negative ones
    };
    for (const Case& c : cases) {
        TJwcData jwc;
        jwc.Enthd.psize = c.psize;
        double px = 0, py = 0;
        jwc.GetPaperSize(px, py);
        EXPECT_EQ(px, c.px) << "psize " << c.psize;
        EXPECT_EQ(py, c.py) << "psize " << c.psize;
    }
}

constexpr qsizetype kLinesAt = 800 + 1621; // with float32 group scales

// A file cut anywhere reads as far as it goes: false, with what was read kept.
TEST(JwcReader, KeepsWhatAShortFileHolds) {
    JwcFixture f = SmallDrawing(JwcScaleKind::Float32);
    f.lines = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const QByteArray whole = WriteJwc(f);
    const qsizetype namesAt = whole.size() - 256 * 8 - 16 * 16;

    struct Case {
        qsizetype size;
        int lines, arcs, texts, points; // records read
        qsizetype lineArray;            // length of EntLine
        const char* what;
    };
    const std::vector<Case> cases{
        {0, 0, 0, 0, 0, 0, "empty file"},
        {150, 0, 0, 0, 0, 0, "inside header block 1"},
        {700, 0, 0, 0, 0, 0, "inside header block 4: header read, no tables"},
        {kLinesAt + 22 + 10, 2, 0, 0, 0, 2, "inside the second line"},
        {kLinesAt + 3 * 22, 3, 0, 0, 0, 3, "after the lines"},
        {namesAt, 3, 1, 2, 1, 3, "before the layer names"},
        {whole.size() - 16, 3, 1, 2, 1, 3, "before the last group name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJwcData jwc;
        EXPECT_FALSE(Read(jwc, whole.left(c.size)));
        EXPECT_EQ(std::vector<int>({jwc.lineN, jwc.arcN, jwc.mojiN, jwc.tenN}),
                  std::vector<int>({c.lines, c.arcs, c.texts, c.points}));
        EXPECT_EQ(jwc.EntLine.size(), c.lineArray);
        EXPECT_TRUE(jwc.Enthd.para.isEmpty());
    }

    TJwcData jwc;
    EXPECT_FALSE(Read(jwc, whole.left(150)));
    EXPECT_EQ(u8(jwc.Enthd.comment1), "memo one");
    EXPECT_EQ(jwc.Enthd.psize, 3); // block 2 never read: defaults
    EXPECT_EQ(jwc.Enthd.drawWidth, 518);
    EXPECT_TRUE(jwc.EntLgrp.isEmpty());

    EXPECT_FALSE(Read(jwc, whole.left(700)));
    EXPECT_EQ(jwc.Enthd.lineCount, 3);
    EXPECT_EQ(jwc.EntVten.size(), 101); // tables sized, unread entries zero
    EXPECT_FLOAT_EQ(jwc.EntVten[1].x, 0);

    EXPECT_FALSE(Read(jwc, whole.left(kLinesAt + 22 + 10)));
    EXPECT_FLOAT_EQ(jwc.EntLine[1].y1, 6); // the cut record keeps the bytes it got
    EXPECT_FLOAT_EQ(jwc.EntLine[1].y2, 0);

    EXPECT_FALSE(Read(jwc, whole.left(whole.size() - 16)));
    EXPECT_EQ(u8(jwc.EntLay[255].name), "last");
    EXPECT_EQ(u8(jwc.EntLgrp[0].name), "plan");
    EXPECT_EQ(u8(jwc.EntLgrp[15].name), "");
    EXPECT_EQ(u8(jwc.EntMoji[0].s), "window");

    // A field cut short, rather than missing, is no error.
    EXPECT_TRUE(Read(jwc, whole.left(whole.size() - 1)));
    EXPECT_EQ(u8(jwc.EntLgrp[15].name), "sixteenth group");
    EXPECT_TRUE(Read(jwc, whole));
}

// Counts are claims of the file: the arrays never outgrow what the file holds, however much the
// header claims; records are read until the file ends.
TEST(JwcReader, BoundsClaimedCountsByTheFileSize) {
    struct Case {
        std::map<int, QByteArray> block2;
        bool ok;
        bool linesFillTheFile; // else no line is read
        const char* what;
    };
    const std::vector<Case> cases{
        {{{0, "2000000000"}}, false, true, "two billion lines"},
        {{{0, "2147483647"}, {1, "2147483647"}, {2, "2147483647"}, {3, "2147483647"}},
         false,
         true,
         "every count at the int32 maximum"},
        {{{0, "-5"}}, true, false, "a negative count reads nothing"},
        {{{0, "99999999999"}}, true, false, "a count beyond 32 bits reads as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JwcFixture f;
        f.lines = {{1, 1, 2, 2}, {3, 3, 4, 4}, {5, 5, 6, 6}};
        f.block2 = c.block2;
        const QByteArray bytes = WriteJwc(f);
        TJwcData jwc;
        EXPECT_EQ(Read(jwc, bytes), c.ok);
        // Everything after the tables, the names included, is taken for lines.
        const qsizetype fill = (bytes.size() - kLinesAt + 21) / 22;
        EXPECT_EQ(jwc.lineN, c.linesFillTheFile ? fill : 0);
        EXPECT_EQ(jwc.EntLine.size(), c.linesFillTheFile ? fill : 0);
        EXPECT_TRUE(jwc.EntArc.isEmpty());
        EXPECT_TRUE(jwc.EntMoji.isEmpty());
        EXPECT_TRUE(jwc.EntTen.isEmpty());
    }
    JwcFixture f;
    f.block2[0] = "2000000000";
    f.lines = {{518, 0, 0, 0}};
    TJwcData jwc;
    EXPECT_FALSE(Read(jwc, WriteJwc(f)));
    EXPECT_EQ(jwc.Enthd.lineCount, 2000000000); // the header keeps the claim
    EXPECT_FLOAT_EQ(jwc.EntLine[0].x1, 420);

    // A claim beyond the first kind: the lines are read, the arcs fill the rest.
    f.block2 = {{1, "1000000"}};
    const QByteArray bytes = WriteJwc(f);
    EXPECT_FALSE(Read(jwc, bytes));
    EXPECT_EQ(jwc.lineN, 1);
    EXPECT_EQ(jwc.arcN, (bytes.size() - kLinesAt - 22 + 31) / 32);
}

TEST(JwcReader, StartsAfreshOnEveryRead) {
    TJwcData jwc;
    ASSERT_TRUE(Read(jwc, WriteJwc(SmallDrawing(JwcScaleKind::Float32))));
    ASSERT_TRUE(Read(jwc, WriteJwc(JwcFixture{})));
    EXPECT_EQ(std::vector<int>({jwc.lineN, jwc.arcN, jwc.mojiN, jwc.tenN}),
              std::vector<int>({0, 0, 0, 0}));
    EXPECT_TRUE(jwc.EntLine.isEmpty());
    EXPECT_EQ(u8(jwc.Enthd.comment1), "");
    EXPECT_EQ(u8(jwc.EntLgrp[0].name), "");
    jwc.DataFree();
    EXPECT_TRUE(jwc.EntLgrp.isEmpty());
    EXPECT_TRUE(jwc.EntVten.isEmpty());
    EXPECT_EQ(jwc.Enthd.sBufAdr1, 393216);
    EXPECT_TRUE(jwc.Enthd.scaleF);
}

} // namespace
} // namespace qelt
