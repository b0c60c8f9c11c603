#include "model/RefFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelt {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A fake Wine prefix and a drawing folder, each in its own temporary folder. WINEPREFIX points
// at the prefix for the lifetime of the fixture.
class RefFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_.isValid() && drawings_.isValid());
        qputenv("WINEPREFIX", prefix_.path().toUtf8());
        drawing_ = drawings_.path() + "/plan.jww";
        WriteFile(drawing_, "JwwData.");
    }
    void TearDown() override { qunsetenv("WINEPREFIX"); }

    // Jw_cad registered its settings folder as C:\JWW\ (stored with Wine's escapes).
    void RegisterJwfFolder() {
        WriteFile(prefix_.path() + "/user.reg",
                  "WINE REGISTRY Version 2\n"
                  ";; All keys relative to \\\\User\\\\S-1-5-21-0\n\n"
                  "[Software\\\\Jw_cad\\\\jw_win\\\\Folder] 1700000000\n"
                  "#time=1da0000000000000\n"
                  "\"JWF\"=\"C:\\\\JWW\\\\\"\n\n"
                  "[Software\\\\Other] 1700000000\n"
                  "\"JWF\"=\"C:\\\\WRONG\\\\\"\n");
    }

    QString Prefix() const { return prefix_.path(); }
    QString Drawings() const { return drawings_.path(); }

    QTemporaryDir prefix_;
    QTemporaryDir drawings_;
    QString drawing_;
};

TEST_F(RefFiles, RegistryValueHonoursSectionsCaseAndEscapes) {
    const QString reg = Prefix() + "/user.reg";
    WriteFile(reg, "[Software\\\\Jw_cad\\\\jw_win\\\\Folder] 1\n"
                   "\"Other\"=\"x\"\n"
                   "\"jwf\"=str(2):\"D:\\\\\\x56FD\\\\\"\n"); // D:\国\ written with a \x escape
    EXPECT_EQ(WineRegistryValue(reg, "SOFTWARE\\Jw_cad\\JW_WIN\\Folder", "JWF"),
              QString::fromUtf8("D:\\国\\"));
    EXPECT_EQ(WineRegistryValue(reg, "Software\\Jw_cad", "JWF"), QString());
    EXPECT_EQ(WineRegistryValue(reg + ".missing", "Software", "JWF"), QString());
}

TEST_F(RefFiles, SettingsFolderComesFromThePrefixMatchedWithoutCase) {
    EXPECT_EQ(GetJwfFolder(), QString()); // no user.reg: no folder
    RegisterJwfFolder();
    EXPECT_EQ(GetJwfFolder(), QString()); // key present, but C:\JWW\ is not in the prefix
    QDir().mkpath(Prefix() + "/drive_c/jww");
    EXPECT_EQ(GetJwfFolder(), Prefix() + "/drive_c/jww/");
}

TEST_F(RefFiles, DriveLinksUnderDosdevicesAreUsed) {
    QDir().mkpath(Drawings() + "/Data");
    QDir().mkpath(Prefix() + "/dosdevices");
    ASSERT_TRUE(QFile::link(Drawings(), Prefix() + "/dosdevices/d:"));
    EXPECT_EQ(WinePathToLocal(Prefix(), "D:\\DATA\\"), Prefix() + "/dosdevices/d:/Data/");
    EXPECT_EQ(WinePathToLocal(Prefix(), "E:\\x"), QString());  // unknown drive
    EXPECT_EQ(WinePathToLocal(Prefix(), "JWW\\x"), QString()); // no drive
}

TEST_F(RefFiles, RegisteredSettingsNameAReferenceFileBesideTheDrawing) {
    RegisterJwfFolder();
    WriteFile(Prefix() + "/drive_c/JWW/JW_WIN.JWF",
              "[settings]\n  ref_file = Sample.txt  \r\nEND\n");
    WriteFile(Drawings() + "/sample.txt", "%%a\tone\n");
    EXPECT_EQ(GetJwfFileName(drawing_), Prefix() + "/drive_c/JWW/JW_WIN.JWF");
    EXPECT_EQ(GetRefFileName(GetJwfFileName(drawing_)), "SAMPLE.TXT");
    EXPECT_EQ(GetRefFile(drawing_), Drawings() + "/sample.txt");
}

TEST_F(RefFiles, SettingsLinesAreReadUntilEnd) {
    struct Case {
        const char* settings;
        const char* expected;
    } cases[] = {
        {"REF_FILE=a.txt\n", "A.TXT"},       // no blank
        {"x\nREF_FILE =  b.txt\n", "B.TXT"}, // blank before "=" and after it
        {"END\nREF_FILE=c.txt\n", ""},       // END comes first
        {"REFFILE=d.txt\n", ""},             // not the entry
    };
    for (const Case& c : cases) {
        WriteFile(Drawings() + "/s.jwf", c.settings);
        EXPECT_EQ(GetRefFileName(Drawings() + "/s.jwf"), QString(c.expected)) << c.settings;
    }
    EXPECT_EQ(GetRefFileName(Drawings() + "/none.jwf"), QString());
}

TEST_F(RefFiles, SettingsFileBesideTheDrawingIsTheFallback) {
    WriteFile(Drawings() + "/other.jwf", "REF_FILE=r.txt\n");
    EXPECT_EQ(GetJwfFileName(drawing_), Drawings() + "/other.jwf");
    WriteFile(Drawings() + "/jw_win.jwf", "REF_FILE=r.txt\n");
    EXPECT_EQ(GetJwfFileName(drawing_), Drawings() + "/jw_win.jwf");
    // With a settings file but no entry, the folder is not searched.
    WriteFile(Drawings() + "/jw_win.jwf", "END\n");
    WriteFile(Drawings() + "/ref.txt", "%%k\tv\n");
    EXPECT_EQ(GetRefFile(drawing_), QString());
}

TEST_F(RefFiles, WithoutSettingsTheFolderIsSearchedForAReferenceFile) {
    WriteFile(Drawings() + "/old.bk1", "%%name\tvalue\n");    // backup extension: skipped
    WriteFile(Drawings() + "/pic.png", "%%name\tvalue\n");    // listed extension: skipped
    WriteFile(Drawings() + "/notes.txt", "%% name\tvalue\n"); // key with a blank
    WriteFile(Drawings() + "/empty.txt", "%%name\t\x01\n");   // nothing after the tab
    EXPECT_EQ(GetRefFile(drawing_), QString());
    WriteFile(Drawings() + "/subst.dat", "%%name\tvalue\nmore\n");
    EXPECT_EQ(GetRefFile(drawing_), Drawings() + "/subst.dat");
}

TEST_F(RefFiles, ReferenceListKeepsUsablePairsInOrder) {
    // "図面" in code page 932 as the value of the second pair.
    WriteFile(Drawings() + "/r.txt", "%%a\tone\r\n"
                                     "%% b\tskipped: blank in key\n"
                                     "no tab here\n"
                                     "%%c\t\n"
                                     "x%%d\tskipped: not %% first\n"
                                     "%%e\t\x90\x7d\x96\xca\x01\n"
                                     "%%a\tduplicate\n");
    const QList<TStr2List> list = ReadRefList(Drawings() + "/r.txt");
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].s1, "%%a");
    EXPECT_EQ(list[0].s2, "one");
    EXPECT_EQ(list[1].s1, "%%c");
    EXPECT_EQ(list[1].s2, "");
    EXPECT_EQ(list[2].s2, QString::fromUtf8("図面"));
    EXPECT_EQ(list[3].s2, "duplicate");
    EXPECT_TRUE(ReadRefList(Drawings() + "/missing.txt").isEmpty());
    EXPECT_TRUE(ReadRefList("  ").isEmpty());
}

} // namespace
} // namespace qelt
