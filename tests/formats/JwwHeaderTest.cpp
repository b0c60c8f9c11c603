// The JWW header and tables: signature and version check, the version-dependent steps,
// derived values, repairs, strings and the paper sizes.

#include "formats/JwwData.h"
#include "support/JwwWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qelt {
namespace {

using testing::JwwFixture;
using testing::JwwHeaderSpec;
using testing::LeWriter;
using testing::StrForm;
using testing::WriteJwwHeader;

// A header whose every field holds a value that differs from the defaults.
JwwHeaderSpec DistinctHeader(int32_t version) {
    // Each value set below differs from what the spec starts with, so a field the reader skips or
    // misplaces shows up as a default instead of the expected value.
    JwwHeaderSpec s(version);
    TEntJwwHeader& h = s.hd;
    h.strMemo = QStringLiteral("memo\r\n二行目");
    h.nZumen = 3;
    h.nWriteGLay = 5;
    h.lnSunpou1 = 11;
    h.lnSunpou5 = 15;
    h.nMaxDrawWid = 7;
    h.dPrtBairitsu = 0.5;
    h.DpMemoriKjTen_y = -8.5;
    h.dKageLevel = 1.25;
    h.dKabeKageLevel = 2.5;
    h.dTenkuuZuLevel = 3.5;
    h.dTenkuuZuEnkoR = 4.5;
    h.nMMTani3D = 9;
    h.dBairitsu = 2;
    h.DPHanniGenten_y = 77;
    // Views 1 to 4 are stored in every version and 5 to 8 only from 231. A layer group of i
    // differs from the default of −1, so view 1 also proves its group was read.
    for (int i = 1; i <= 8; ++i) {
        h.dZoomJumpBairitsu[i] = 10 + i;
        h.DPZoomJumpGenten_x[i] = 20 + i;
        h.DPZoomJumpGenten_y[i] = 30 + i;
        h.nZoomJumpGLay[i] = i;
    }
    h.dDm11 = 1.5;
    h.lnDm1 = 6;
    h.dMojiBG = 2.75;
    h.nMojiBG = 4;
    h.adFukusenSuuchi[9] = 9.5;
    h.dRyougawaFukusenTomeDe = 0.75;
    h.nPrtKyoutsuuGray = 1;
    h.nPrtDpi = 60;
    h.nPrtDispOnlyNonDraw = 1;
    h.lnDrawTime = 3661;
    h.dEye_H_Ichi_3 = 12;
    h.dEye_V_Ichi_3 = 13.5;
    h.dEnHankeiSnpou = 14.5;
    h.nSolidNinniColor = 1;
    h.SolidColor = 0x123456;
    h.dMojiSizeX = 4.5;
    h.dMojiKankaku = 0.5;
    h.nMojiShu = 3;
    h.adMojiKijunZureY2 = -1.5;
    // Layers are indexed as group × 16 + layer across 256 entries in 16 groups, so 2 * 16 + 3 is
    // layer 3 of group 2 and 255 is the last one.
    s.groups[15].aStrGLayName = QStringLiteral("グループ15");
    s.groups[2].adScale = 50;
    s.layers[2 * 16 + 3].aStrLayName = QStringLiteral("通り芯");
    s.layers[255].aanLayProtect = 1;
    // The tests read the third member back as aPrtPenColor and the fifth as adPrtTenHankei; the
    // others only have to differ from their defaults.
    s.pens[9] = TEntJwwColorNo{0x0000FF, 3, 0x00FF00, 4, 0.25};
    s.lineTypes1[7].anPrtTokushuSenPich = 8;
    s.randomLines[4].anPrtTokushuSenPich = 5;
    s.lineTypes3[3].alLType = 0x0F0F0F0F;
    // Index 256 of the colours and index 32 of the line types are the last entries of tables sized
    // 257 and 33. They are only read from version 420.
    s.colorsEx[256].astrUDColorName = QStringLiteral("SXF色");
    s.colorsEx[256].adPrtTenHankei = 0.125;
    s.lineTypesEx[32].astrUDLTypeName = QStringLiteral("SXF線");
    s.lineTypesEx[32].aadUDLTypePitch[10] = 10.5;
    // The default colour of text type 9 is 10, so 8 shows this entry was read. StringForms relies
    // on the 10 to check that its replaced string left the rest in place.
    s.mojiTypes[9].anMojiCol = 8;
    return s;
}

// Only the header is serialized, with no entity count after it. FileInBytes then fails at that
// count, so callers that need it to pass append four zero bytes.
QByteArray HeaderBytes(const JwwHeaderSpec& desc) {
    LeWriter w;
    WriteJwwHeader(w, desc);
    return w.bytes;
}

// Reads a header-only file (the stream's count missing) with FileHeaderIn.
TJwwData ReadHeaderOnly(const JwwHeaderSpec& desc) {
    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros return from the function
    // and can only be used in functions returning void.
    TJwwData d;
    EXPECT_TRUE(d.FileHeaderInBytes(HeaderBytes(desc)));
    return d;
}

// Each row is written to disk because FileCheck takes a path. Both overloads must agree, and the
// reported bounds stay 220 and 700 whatever the failure.
TEST(JwwFileCheck, AcceptsTheSignatureAndVersions220To700AndSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using F = FileCheckFailure;
    struct Row {
        const char* what;
        QByteArray bytes;
        F failure;
        int32_t version; // what the reason says for a file that has one
    };
    // Writes the eight signature bytes, the version as a little-endian 32-bit integer, then four
    // zero bytes, which is just enough for the check to decide.
    const auto head = [](const char* sig, int32_t v) {
        LeWriter w;
        w.raw(sig).i32(v).zeros(4);
        return w.bytes;
    };
    // "version cut short" keeps only two of the version's four bytes after the signature. A
    // signature that is cut off or empty counts as the wrong kind, not as too short.
    const Row rows[] = {
        {"lowest version", head("JwwData.", 220), F::None, 220},
        {"highest version", head("JwwData.", 700), F::None, 700},
        {"version below the range", head("JwwData.", 219), F::Version, 219},
        {"version above the range", head("JwwData.", 701), F::Version, 701},
        {"figure signature", head("JwsData.", 600), F::NotThisKind, 0},
        {"signature only", QByteArray("JwwData."), F::TooShort, 0},
        {"version cut short", QByteArray("JwwData.\xbc\x02", 10), F::TooShort, 0},
        {"signature cut short", QByteArray("JwwDa"), F::NotThisKind, 0},
        {"empty file", QByteArray(), F::NotThisKind, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own file named after its description, so a failure points at one file
        // in the temporary folder.
        const QString path = dir.filePath(QString::fromLatin1(row.what) + ".jww");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        f.close();
        FileCheckReason why;
        EXPECT_EQ(TJwwData::FileCheck(path, why), row.failure == F::None);
        EXPECT_EQ(TJwwData::FileCheck(path), row.failure == F::None);
        EXPECT_EQ(why.failure, row.failure);
        EXPECT_EQ(why.minVersion, 220);
        EXPECT_EQ(why.maxVersion, 700);
        // The version is reported only when all four of its bytes were read; every other failure
        // leaves it at 0.
        EXPECT_EQ(why.version, row.version);
    }
    // The expected texts are the POSIX strerror messages for a missing path and for a directory.
    const struct {
        const char* name;
        const char* systemError;
    } unreadable[] = {
        {"missing.jww", "No such file or directory"},
        {"folder.jww", "Is a directory"},
    };
    // The folder is created under a .jww name so that opening it fails as a directory, not as a
    // missing file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jww")));
    for (const auto& u : unreadable) {
        FileCheckReason why;
        EXPECT_FALSE(TJwwData::FileCheck(dir.filePath(u.name), why)) << u.name;
        EXPECT_EQ(why.failure, F::CannotRead) << u.name;
        EXPECT_EQ(why.systemError, QString::fromUtf8(u.systemError));
    }
}

TEST(JwwHeader, RejectsWrongSignatureAndVersionAndKeepsDefaults) {
    struct Row {
        const char* what;
        const char* sig;
        int32_t version;
    };
    const Row rows[] = {
        {"wrong signature", "JwwDatA.", 600},
        {"version 219", "JwwData.", 219},
        {"version 701", "JwwData.", 701},
    };
    for (const Row& row : rows) {
        // Starting from the distinct header means any field that leaked into the data before the
        // rejection would differ from its default.
        JwwHeaderSpec desc = DistinctHeader(600);
        desc.hd.jwID = QString::fromLatin1(row.sig);
        desc.hd.jwVer = row.version;
        TJwwData d;
        // The four zero bytes supply the entity count, so the failure can only come from the
        // signature or version check.
        EXPECT_FALSE(d.FileInBytes(HeaderBytes(desc) + QByteArray(4, '\0'))) << row.what;
        // An empty memo, a scale of 1 and an empty entity table are the defaults, so nothing from
        // the rejected header was kept.
        EXPECT_TRUE(d.Enthd.strMemo.isEmpty()) << row.what;
        EXPECT_EQ(d.Enthd.dBairitsu, 1) << row.what;
        EXPECT_EQ(d.EntNo.size(), 0) << row.what;
    }
}

TEST(JwwHeader, ReadsEveryStepInOrder) {
    // Version 700 passes through every optional step, so each field after them must land in its
    // place.
    const JwwHeaderSpec desc = DistinctHeader(700);
    const TJwwData d = ReadHeaderOnly(desc);
    const TEntJwwHeader& h = d.Enthd;
    EXPECT_EQ(h.jwID, QStringLiteral("JwwData."));
    EXPECT_EQ(h.jwVer, 700);
    EXPECT_EQ(h.strMemo, QStringLiteral("memo\r\n二行目")); // control characters kept
    EXPECT_EQ(h.nZumen, 3);
    EXPECT_EQ(h.nWriteGLay, 5);
    EXPECT_EQ(h.lnSunpou1, 11);
    EXPECT_EQ(h.lnSunpou5, 15);
    EXPECT_EQ(h.nMaxDrawWid, 7);
    EXPECT_EQ(h.dPrtBairitsu, 0.5);
    EXPECT_EQ(h.DpMemoriKjTen_y, -8.5);
    EXPECT_EQ(h.dKabeKageLevel, 2.5);
    EXPECT_EQ(h.dTenkuuZuEnkoR, 4.5);
    EXPECT_EQ(h.nMMTani3D, 9);
    EXPECT_EQ(h.DPHanniGenten_y, 77);
    EXPECT_EQ(h.dZoomJumpBairitsu[8], 18);
    EXPECT_EQ(h.DPZoomJumpGenten_y[8], 38);
    EXPECT_EQ(h.nZoomJumpGLay[8], 8);
    EXPECT_EQ(h.lnDm1, 6);
    EXPECT_EQ(h.nMojiBG, 4);
    EXPECT_EQ(h.adFukusenSuuchi[9], 9.5);
    EXPECT_EQ(h.dRyougawaFukusenTomeDe, 0.75);
    EXPECT_EQ(h.nPrtKyoutsuuGray, 1);
    EXPECT_EQ(h.nPrtDpi, 60);
    EXPECT_EQ(h.nPrtDispOnlyNonDraw, 1);
    EXPECT_EQ(h.lnDrawTime, 3661);
    EXPECT_EQ(h.dEye_H_Ichi_3, 12);
    EXPECT_EQ(h.dEye_V_Ichi_3, 13.5);
    EXPECT_EQ(h.dEnHankeiSnpou, 14.5);
    EXPECT_EQ(h.SolidColor, 0x123456);
    EXPECT_EQ(h.dMojiSizeX, 4.5);
    EXPECT_EQ(h.dMojiKankaku, 0.5);
    EXPECT_EQ(h.nMojiShu, 3);
    EXPECT_EQ(h.adMojiKijunZureY2, -1.5);

    // Group and layer tables always have their full sizes of 16 and 256.
    ASSERT_EQ(d.EntLgrp.size(), 16);
    ASSERT_EQ(d.EntLay.size(), 256);
    EXPECT_EQ(d.EntLgrp[15].aStrGLayName, QStringLiteral("グループ15"));
    EXPECT_EQ(d.EntLgrp[2].adScale, 50);
    EXPECT_EQ(d.EntLay[2 * 16 + 3].aStrLayName, QStringLiteral("通り芯"));
    EXPECT_EQ(d.EntLay[255].aanLayProtect, 1);
    EXPECT_EQ(d.EntCol[9].aPrtPenColor, 0x00FF00);
    EXPECT_EQ(d.EntCol[9].adPrtTenHankei, 0.25);
    EXPECT_EQ(d.EntLtp1[7].anPrtTokushuSenPich, 8);
    EXPECT_EQ(d.EntLtp2[4].anPrtTokushuSenPich, 5);
    EXPECT_EQ(d.EntLtp3[3].alLType, 0x0F0F0F0F);
    EXPECT_EQ(d.EntColS[256].astrUDColorName, QStringLiteral("SXF色"));
    EXPECT_EQ(d.EntColS[256].adPrtTenHankei, 0.125);
    EXPECT_EQ(d.EntLtpS[32].astrUDLTypeName, QStringLiteral("SXF線"));
    EXPECT_EQ(d.EntLtpS[32].aadUDLTypePitch[10], 10.5);
    EXPECT_EQ(d.EntMoj[9].anMojiCol, 8);
    // adMojiX of type 9 was left unchanged, so it must come back as the spec's own value.
    EXPECT_EQ(d.EntMoj[9].adMojiX, 11.0);
}

// Which optional steps each version has: shadow-map values (300), eight stored views and the
// fields after them (231), eye and measuring settings (223, 225), solid colour (230) and the
// SXF tables (420).
TEST(JwwHeader, VersionDependentSteps) {
    // Each flag tells whether that version stores one optional step. When it does not, the field
    // keeps its default: 0, 1 for the views 5 to 8, or −1 for their groups.
    struct Row {
        int32_t version;
        bool tenkuu, eightViews, eye, measure, solid, sxf;
    };
    const Row rows[] = {
        {220, false, false, false, false, false, false}, // oldest: none of the optional steps
        {223, false, false, true, false, false, false},  // eye settings appear
        {225, false, false, true, true, false, false},   // measuring settings appear
        {230, false, false, true, true, true, false},    // solid colour, still four views
        {231, false, true, true, true, true, false},     // eight views with their layer groups
        {299, false, true, true, true, true, false},     // no shadow-map values yet
        {300, true, true, true, true, true, false},      // shadow-map values appear
        {350, true, true, true, true, true, false},      // last version of the old attribute
        {351, true, true, true, true, true, false},      // header unchanged by the attribute
        {419, true, true, true, true, true, false},      // no SXF tables yet
        {420, true, true, true, true, true, true},       // SXF tables appear
        {600, true, true, true, true, true, true},       // common real version
        {700, true, true, true, true, true, true},       // newest
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        TJwwData d;
        ASSERT_TRUE(d.FileHeaderInBytes(HeaderBytes(DistinctHeader(row.version))));
        const TEntJwwHeader& h = d.Enthd;
        EXPECT_EQ(h.dTenkuuZuLevel, row.tenkuu ? 3.5 : 0);
        // Views 1 to 4 are read in every version, so index 4 always holds its written value of 14.
        EXPECT_EQ(h.dZoomJumpBairitsu[4], 14); // four views in every version
        EXPECT_EQ(h.dZoomJumpBairitsu[5], row.eightViews ? 15 : 1);
        EXPECT_EQ(h.nZoomJumpGLay[1], row.eightViews ? 1 : -1);
        // dMojiBG is one of the fields after the eight views, so it is read only with them.
        EXPECT_EQ(h.dMojiBG, row.eightViews ? 2.75 : 0);
        EXPECT_EQ(h.lnDrawTime, row.eye ? 3661 : 0);
        EXPECT_EQ(h.dEnHankeiSnpou, row.measure ? 14.5 : 0);
        EXPECT_EQ(h.SolidColor, row.solid ? 0x123456 : 0);
        // The SXF tables keep their sizes even when the version does not store them; unread
        // entries stay empty or zero.
        ASSERT_EQ(d.EntColS.size(), 257);
        ASSERT_EQ(d.EntLtpS.size(), 33);
        EXPECT_EQ(d.EntColS[256].astrUDColorName, row.sxf ? QStringLiteral("SXF色") : QString());
        EXPECT_EQ(d.EntLtpS[32].aadUDLTypePitch[10], row.sxf ? 10.5 : 0);
        // The steps after the optional ones land in their places.
        EXPECT_EQ(d.EntMoj[9].anMojiCol, 8);
        EXPECT_EQ(h.adMojiKijunZureY2, -1.5);
    }
}

// Maximum drawn widths below −100 switch to widths in hundredths. For example, −450 maps to 400 −
// 450 = −50 and −250 to 250 − 200 = 50, and anything outside both ranges becomes −100.
TEST(JwwHeader, LineWidthModeFromMaxDrawWid) {
    struct Row {
        int32_t stored;
        bool hundredths;
        int32_t bak;
    };
    const Row rows[] = {
        {-450, true, -50},   // −500…−401: 400 − |c|
        {-401, true, -1},    // upper end of that range
        {-500, true, -100},  // lower end of that range
        {-250, true, 50},    // −300…−201: |c| − 200
        {-201, true, 1},     // upper end of that range
        {-300, true, 100},   // lower end of that range
        {-350, true, -100},  // between the ranges
        {-101, true, -100},  // just below −100
        {-501, true, -100},  // below both ranges
        {-100, false, -100}, // not below −100: kept
        {5, false, 5},       // an ordinary width
    };
    for (const Row& row : rows) {
        JwwHeaderSpec desc(600);
        desc.hd.nMaxDrawWid = row.stored;
        const TJwwData d = ReadHeaderOnly(desc);
        EXPECT_EQ(d.Enthd.bSenHaba100, row.hundredths) << row.stored;
        EXPECT_EQ(d.Enthd.nMaxDrawWidBak, row.bak) << row.stored;
    }
}

// Text sizes that are NaN or infinite become 3.0 and an invalid spacing becomes 0. Finite values
// are kept as written, even beside invalid ones.
TEST(JwwHeader, TextSizesThatAreNoNumbersAreRepaired) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    JwwHeaderSpec desc(600);
    desc.mojiTypes[0] = TEntJwwMojiType{nan, nan, 0.5, 1}; // spacing valid: kept
    desc.mojiTypes[1] = TEntJwwMojiType{2, -inf, inf, 2};  // only the invalid ones change
    desc.hd.dMojiSizeX = inf;
    desc.hd.dMojiSizeY = 7;
    desc.hd.dMojiKankaku = nan;
    const TJwwData d = ReadHeaderOnly(desc);
    EXPECT_EQ(d.EntMoj[0].adMojiX, 3.0);
    EXPECT_EQ(d.EntMoj[0].adMojiY, 3.0);
    EXPECT_EQ(d.EntMoj[0].adMojiD, 0.5);
    EXPECT_EQ(d.EntMoj[1].adMojiX, 2);
    EXPECT_EQ(d.EntMoj[1].adMojiY, 3.0);
    EXPECT_EQ(d.EntMoj[1].adMojiD, 0);
    EXPECT_EQ(d.Enthd.dMojiSizeX, 3.0);
    EXPECT_EQ(d.Enthd.dMojiSizeY, 7);
    EXPECT_EQ(d.Enthd.dMojiKankaku, 0);
}

// Strings of the header in every stored form; the memo keeps control characters, names lose
// them; a NUL cuts the text.
TEST(JwwHeader, StringForms) {
    struct Row {
        const char* what;
        std::function<void(LeWriter&)> write;
        QString expected;
        bool utf16;
    };
    // Byte 0xFF followed by 0xFFFE marks UTF-16, with an 8-bit count that may itself be 0xFF for a
    // 16-bit count. A 0xFF followed by any other 16-bit value is a byte length, even 0xFFFF.
    const Row rows[] = {
        {"short code page 932", [](LeWriter& w) { testing::WriteStr(w, QStringLiteral("壁a")); },
         QStringLiteral("壁a"), false},
        {"16-bit length",
         [](LeWriter& w) { testing::WriteStr(w, QStringLiteral("ab"), StrForm::Long); },
         QStringLiteral("ab"), false},
        {"UTF-16, byte count",
         [](LeWriter& w) { w.u8(0xFF).u16(0xFFFE).u8(3).u16(0x58F0).u16('x').u16(0x20AC); },
         QStringLiteral("声x€"), true},
        {"UTF-16, 16-bit count",
         [](LeWriter& w) { w.u8(0xFF).u16(0xFFFE).u8(0xFF).u16(2).u16('o').u16('k'); },
         QStringLiteral("ok"), true},
        {"16-bit length 0xFFFF is 65535 bytes",
         [](LeWriter& w) { w.u8(0xFF).u16(0xFFFF).raw(QByteArray(65535, 'a')); },
         QString(65535, u'a'), false},
        {"cut at NUL", [](LeWriter& w) { testing::WriteStrBytes(w, QByteArray("ab\0cd", 5)); },
         QStringLiteral("ab"), false},
        {"UTF-16 cut at NUL",
         [](LeWriter& w) { w.u8(0xFF).u16(0xFFFE).u8(3).u16('a').u16(0).u16('b'); },
         QStringLiteral("a"), true},
        {"control characters removed",
         [](LeWriter& w) {
             // The literal is split so that the c after \x1f is not read as another hex digit of
             // that escape.
             testing::WriteStrBytes(w, QByteArray("a\tb\x1f"
                                                  "c"));
         },
         QStringLiteral("abc"), false},
    };
    for (const Row& row : rows) {
        // The string stands in as the name of layer 0; the rest of the header follows.
        JwwHeaderSpec desc(600);
        // The probe is encoded with the same writer and found in the header bytes, then swapped
        // for the row's bytes. Because the length may change, the reads after it only line up if
        // the reader consumed exactly the replacement.
        desc.layers[0].aStrLayName = QStringLiteral("@@probe@@");
        QByteArray bytes = HeaderBytes(desc);
        LeWriter probe;
        testing::WriteStr(probe, QStringLiteral("@@probe@@"));
        LeWriter replacement;
        row.write(replacement);
        const qsizetype at = bytes.indexOf(probe.bytes);
        ASSERT_GE(at, 0);
        bytes.replace(at, probe.size(), replacement.bytes);
        TJwwData d;
        ASSERT_TRUE(d.FileHeaderInBytes(bytes)) << row.what;
        EXPECT_EQ(d.EntLay[0].aStrLayName, row.expected) << row.what;
        // MojiEncode turns true once a UTF-16 string has been read and stays false for code-page
        // strings.
        EXPECT_EQ(d.MojiEncode, row.utf16) << row.what;
        // Layer 1's empty name and type 9's colour of 10 prove that reading continued right after
        // the replaced string.
        EXPECT_EQ(d.EntLay[1].aStrLayName, QString()) << row.what; // next string in place
        EXPECT_EQ(d.EntMoj[9].anMojiCol, 10) << row.what;
    }
}

// Only the last read of the header is checked: a header cut anywhere before its last field
// fails; one cut inside that field passes with what was there.
TEST(JwwHeader, OnlyTheLastFieldIsChecked) {
    const QByteArray full = HeaderBytes(DistinctHeader(600));
    TJwwData d;
    // Dropping 8 bytes removes the final double entirely, so the last checked read fails, while
    // earlier reads have already filled their fields.
    EXPECT_FALSE(d.FileHeaderInBytes(full.first(full.size() - 8))); // the last double missing
    EXPECT_EQ(d.Enthd.nZumen, 3);                                   // fields read before it stay
    EXPECT_EQ(d.Enthd.adMojiKijunZureY1, 0);
    EXPECT_FALSE(d.FileHeaderInBytes(full.first(full.size() / 2)));
    // With one byte of the last double left, the read still passes and the end offset matches the
    // shortened input.
    EXPECT_TRUE(d.FileHeaderInBytes(full.first(full.size() - 7))); // one byte of it transferred
    EXPECT_EQ(d.readEndOffset(), full.size() - 7);
    // FileIn goes on to the main list's count, which is a checked read.
    EXPECT_FALSE(d.FileInBytes(full));
    EXPECT_EQ(d.Enthd.adMojiKijunZureY2, -1.5);
}

TEST(JwwHeader, DataInitResetsToDefaultsButKeepsTheOwnersSettings) {
    TJwwData d;
    // Set before reading so that DataInit can be seen to keep this setting while it clears the
    // header and tables.
    d.BindImageExr = true;
    ASSERT_TRUE(d.FileHeaderInBytes(HeaderBytes(DistinctHeader(700))));
    d.DataInit();
    EXPECT_EQ(d.Enthd.jwVer, 0);
    EXPECT_TRUE(d.Enthd.strMemo.isEmpty());
    EXPECT_EQ(d.Enthd.dPrtBairitsu, 1);
    EXPECT_EQ(d.Enthd.dMemoriHyoujiMin, 1);
    EXPECT_EQ(d.Enthd.dMemoriX, 1);
    EXPECT_EQ(d.Enthd.dMemoriY, 1);
    EXPECT_EQ(d.Enthd.dBairitsu, 1);
    EXPECT_EQ(d.Enthd.dHanniBairitsu, 1);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(d.Enthd.dZoomJumpBairitsu[i], 1);
        // The reset views return to a scale of 1 and a layer group of −1, the same values a
        // version without the eight views leaves.
        EXPECT_EQ(d.Enthd.nZoomJumpGLay[i], -1);
    }
    EXPECT_TRUE(d.EntLgrp.isEmpty());
    EXPECT_TRUE(d.EntLay.isEmpty());
    EXPECT_TRUE(d.EntColS.isEmpty());
    EXPECT_TRUE(d.EntMoj.isEmpty());
    EXPECT_FALSE(d.MojiEncode);
    EXPECT_TRUE(d.BindImageExr);
}

TEST(JwwHeader, PaperSizes) {
    struct Row {
        int32_t code;
        double w, h;
    };
    const Row rows[] = {
        {0, 1189, 841},      // A0
        {1, 841, 594},       // A1
        {2, 594, 420},       // A2
        {3, 420, 297},       // A3
        {4, 297, 210},       // A4
        {5, 1189, 841},      // unused codes give A0
        {6, 1189, 841},      //
        {7, 1189, 841},      //
        {8, 1682, 1189},     // 2A
        {9, 2378, 1682},     // 3A
        {10, 3364, 2378},    // 4A
        {11, 4756, 3364},    // 5A
        {12, 10000, 7073},   // 10 m
        {13, 50000, 35366},  // 50 m
        {14, 100000, 70732}, // 100 m
        {15, 1189, 841},     // beyond the table
        {-1, 1189, 841},     // negative
    };
    // A fresh object per row with only nZumen set. The outputs start at −1, so a size left
    // unwritten would be caught.
    for (const Row& row : rows) {
        TJwwData d;
        d.Enthd.nZumen = row.code;
        double px = -1, py = -1;
        d.GetPaperSize(px, py);
        EXPECT_EQ(px, row.w) << row.code;
        EXPECT_EQ(py, row.h) << row.code;
    }
}

} // namespace
} // namespace qelt
