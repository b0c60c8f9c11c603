// JWS figures: the fixed header, the shared object stream with strings cleaned as a drawing's,
// and the real figures of Jw_cad's library.

#include "formats/JwsData.h"
#include "formats/JwwData.h"
#include "support/JwsWriter.h"
#include "support/JwwWriter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace qelt {
namespace {

using namespace qelt::testing;

// The same path is overwritten by each call; QFile closes and flushes when f leaves scope, before
// the caller opens the path.
QString WriteTemp(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("figure.jws");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(JwsData, FileCheckAcceptsVersions230To700AndSaysWhyNot) {
    QTemporaryDir dir;
    using F = FileCheckFailure;
    const struct {
        int32_t version;
        F failure;
    } cases[] = {{229, F::Version}, {230, F::None}, {700, F::None}, {701, F::Version}};
    for (const auto& c : cases) {
        JwsFixture f;
        f.version = c.version;
        FileCheckReason why;
        EXPECT_EQ(TJwsData::FileCheck(WriteTemp(dir, BuildJws(f)), why), c.failure == F::None);
        EXPECT_EQ(why.failure, c.failure) << c.version;
        EXPECT_EQ(why.version, c.version);
        EXPECT_EQ(why.minVersion, 230);
        EXPECT_EQ(why.maxVersion, 700);
    }
    QByteArray wrongSignature = BuildJws(JwsFixture{});
    // Changing byte 6 breaks the signature while keeping the length, so the failure is NotThisKind
    // rather than TooShort.
    wrongSignature[6] = 'X';
    const struct {
        const char* what;
        QByteArray bytes;
        F failure;
    } failures[] = {
        {"wrong signature", wrongSignature, F::NotThisKind},
        {"ends inside the version", BuildJws(JwsFixture{}).left(203), F::TooShort},
    };
    for (const auto& c : failures) {
        FileCheckReason why;
        EXPECT_FALSE(TJwsData::FileCheck(WriteTemp(dir, c.bytes), why)) << c.what;
        EXPECT_EQ(why.failure, c.failure) << c.what;
    }
    FileCheckReason why;
    EXPECT_FALSE(TJwsData::FileCheck(dir.filePath("missing.jws"), why));
    EXPECT_EQ(why.failure, F::CannotRead);
}

// The fixture sets the base point and the 16 group scales; every other layer-group field comes
// back with fixed values whatever the fixture holds.
TEST(JwsData, HeaderGivesLayerGroupsTheirScalesAndNothingElse) {
    JwsFixture f;
    f.baseX = 12.5;
    f.baseY = -3;
    for (int g = 0; g < 16; ++g)
        f.scales[g] = 10 * (g + 1);
    TJwsData d;
    ASSERT_TRUE(d.FileInBytes(BuildJws(f)));
    EXPECT_EQ(d.Enthd.jwID, "JwsData");
    EXPECT_EQ(d.Enthd.BasePoint_x, 12.5);
    EXPECT_EQ(d.Enthd.BasePoint_y, -3);
    EXPECT_EQ(d.Enthd.dmy06, 6);
    EXPECT_EQ(d.Enthd.My2, 4);
    ASSERT_EQ(d.EntLgrp.size(), 16);
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(d.EntLgrp[g].adScale, 10 * (g + 1));
        EXPECT_EQ(d.EntLgrp[g].anGLay, 2);
        EXPECT_EQ(d.EntLgrp[g].anWriteLay, 0);
        EXPECT_EQ(d.EntLgrp[g].anGLayProtect, 0);
        EXPECT_TRUE(d.EntLgrp[g].aStrGLayName.isEmpty());
    }
    EXPECT_TRUE(d.EntMoj.isEmpty());
}

TEST(JwsData, HeaderCutBeforeItsLastFieldFails) {
    const QByteArray whole = BuildJws(JwsFixture{});
    TJwsData d;
    // With the last 8 header bytes absent the read must fail before any entity is stored.
    EXPECT_FALSE(d.FileInBytes(QByteArrayView(whole).first(kJwsHeaderSize - 8))); // My2 missing
    EXPECT_TRUE(d.EntLine.isEmpty());
    EXPECT_TRUE(d.FileHeaderInBytes(QByteArrayView(whole).first(kJwsHeaderSize - 7)));
}

TEST(JwsData, Version700ReadsToTheEndOfTheBlockDefinitionsWithoutImages) {
    JwsFixture f;
    AddEntity(f.lists, SampleLine(1));
    AddEntity(f.lists, SampleMoji(2, QString::fromUtf8("流し台")));
    AddEntity(f.lists, SampleBlock(3, 5));
    TEntJwwBlockDef def;
    def.nNumber = 5;
    def.strName = "sink";
    AddMember(def, SampleEnko(4));
    f.lists.EntBlockDef.append(def);
    f.lists.EntBlockDefN = 1;
    const QByteArray bytes = BuildJws(f);

    TJwsData d;
    // Even with both image flags set, a figure carries no image list, and the read still has to
    // consume every byte of the file.
    d.BindImageExp = d.BindImageExr = true; // a figure has no image list all the same
    ASSERT_TRUE(d.FileInBytes(bytes));
    EXPECT_EQ(d.readEndOffset(), bytes.size());
    // n1 counts the three entities of the main list and n2 the one block definition, as the sample
    // test checks against EntNo and EntBlockDefN.
    EXPECT_EQ(d.Enthd.n1, 3);
    EXPECT_EQ(d.Enthd.n2, 1);
    EXPECT_EQ(d.EntMoji.value(0).str, QString::fromUtf8("流し台"));
    EXPECT_EQ(d.BindImageN, 0);
    ASSERT_EQ(d.EntBlockTreeN, 1);
    EXPECT_EQ(d.EntBlockTree[0].name, "sink");
    EXPECT_EQ(d.EntBlockNum, 1);
}

TEST(JwsData, Version300UsesTheOldAttributeLayout) {
    JwsFixture f;
    f.version = 300;
    TEntJwwLine line = SampleLine(7);
    // A version-300 file has no pen-width field, so the value written here is lost and reads back
    // as 0.
    line.att.nPenWidth = 35; // not stored by files of this age
    AddEntity(f.lists, line);
    TJwsData d;
    ASSERT_TRUE(d.FileInBytes(BuildJws(f)));
    ASSERT_EQ(d.EntLineN, 1);
    TEntJwwLine expected = line;
    expected.att.nPenWidth = 0;
    // RecordHex compares the whole record byte for byte, so any other field that the old layout
    // drops or shifts would show here.
    EXPECT_EQ(RecordHex(d.EntLine[0]), RecordHex(expected));
}

// A figure's strings lose their control characters as a drawing's do: texts, font names,
// dimension texts and block names, in single-byte and UTF-16 strings. Jw_cad's own "^" codes
// are printable characters and stay for the text renderer.
TEST(JwsData, StringsLoseControlCharactersAsDrawingsDo) {
    const struct {
        QString stored;
        QString read;
    } rows[] = {
        {"A\tB", "AB"},                                 // a tab
        {"x\r\n0\r\nLINE\r\n8\r\nEVIL", "x0LINE8EVIL"}, // line breaks that spell a DXF group
        {"\x1b]0;title\x07\x1b[2J", "]0;title[2J"},     // terminal escape sequences
        {"^uA^dB^!", "^uA^dB^!"},                       // Jw_cad's own codes stay
    };
    // Each row is stored both in the automatic string form and as UTF-16, and in each of the four
    // places below: text, font name, dimension text and block definition with its member text.
    for (const StrForm form : {StrForm::Auto, StrForm::Utf16}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.read.toStdString());
            JwsFixture fig;
            fig.strings = form;
            TEntJwwMoji text = SampleMoji(1, row.stored);
            text.strFontName = row.stored;
            AddEntity(fig.lists, text);
            TEntJwwSunpo dim = SampleSunpo(2);
            dim.Moji.str = row.stored;
            AddEntity(fig.lists, dim);
            TEntJwwBlockDef def;
            def.nNumber = 1;
            def.strName = row.stored;
            AddMember(def, SampleMoji(3, row.stored));
            fig.lists.EntBlockDef = {def};
            fig.lists.EntBlockDefN = 1;
            AddEntity(fig.lists, SampleBlock(4, 1));

            TJwsData jws;
            ASSERT_TRUE(jws.FileInBytes(BuildJws(fig)));
            ASSERT_EQ(jws.EntMojiN, 1);
            EXPECT_EQ(jws.EntMoji[0].str, row.read);
            EXPECT_EQ(jws.EntMoji[0].strFontName, row.read);
            ASSERT_EQ(jws.EntSunpoN, 1);
            EXPECT_EQ(jws.EntSunpo[0].Moji.str, row.read);
            ASSERT_EQ(jws.EntBlockDef.size(), 1);
            EXPECT_EQ(jws.EntBlockDef[0].strName, row.read);
            ASSERT_EQ(jws.EntBlockDef[0].mMoji.size(), 1);
            EXPECT_EQ(jws.EntBlockDef[0].mMoji[0].str, row.read);
        }
    }
}

TEST(JwsData, StreamCutInTheMainListKeepsWhatWasRead) {
    JwsFixture f;
    for (int i = 0; i < 3; ++i)
        AddEntity(f.lists, SampleLine(i));
    const QByteArray whole = BuildJws(f);
    TJwsData d;
    // Cutting inside the third line leaves two complete lines stored and the read failing, while
    // the header still claims three entities.
    EXPECT_FALSE(d.FileInBytes(QByteArrayView(whole).first(whole.size() - 2 - 47 - 2))); // 2 lines
    EXPECT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.Enthd.n1, 3);
}

TEST(JwsSamples, EveryFigureReadsToTheEndOfTheFile) {
    const QDir folder(QStringLiteral(QELT_SAMPLES_DIR "/jws"));
    if (!folder.exists()) GTEST_SKIP() << "no sample figures at " << QELT_SAMPLES_DIR "/jws";
    QStringList names;
    for (const QString& n : folder.entryList(QDir::Files, QDir::Name))
        if (n.endsWith(".jws", Qt::CaseInsensitive)) names << n;
    ASSERT_FALSE(names.isEmpty());
    QSet<int32_t> versions;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        EXPECT_TRUE(TJwsData::FileCheck(path));
        TJwsData d;
        ASSERT_TRUE(d.FileIn(path));
        EXPECT_EQ(d.readEndOffset(), QFileInfo(path).size());
        // A sample that reads to its end with no skipped tags shows that every tag in it was
        // understood.
        EXPECT_EQ(d.skippedTagCount(), 0);
        EXPECT_EQ(d.Enthd.n1, d.EntNo.size());
        EXPECT_EQ(d.Enthd.n2, d.EntBlockDefN);
        versions.insert(d.Enthd.jwVer);
    }
    // The versions met are printed so that a run shows which file versions the samples cover.
    std::printf("[ INFO ] %lld figures, versions:", static_cast<long long>(names.size()));
    for (int32_t v : versions)
        std::printf(" %d", v);
    std::printf("\n");
}

} // namespace
} // namespace qelt
