#include "model/RefFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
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

// A drawing from elsewhere reaches no settings or reference file outside its real folder: not
// the registered settings, not a name with a drive, an absolute path or a link leading out.
TEST_F(RefFiles, WithoutOutsideFilesOnlyTheDrawingsFolderCounts) {
    const QString secret = Prefix() + "/secret.txt"; // outside every drawing's folder
    WriteFile(secret, "%%s\tsecret\n");
    WriteFile(Prefix() + "/outside.jwf", "REF_FILE=" + secret.toUtf8() + "\n");
    WriteFile(Prefix() + "/drive_c/REF/secret.txt", "%%s\tsecret\n");
    const auto link = [](const QString& target, const QString& name) {
        ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
    };
    struct Row {
        const char* folder;
        std::function<void(const QString& in)> setUp; // in: the folder with a trailing "/"
        QString allowed;                              // found with outside files allowed
        QString confined;                             // found without; empty: none
    };
    const QString cRef = Prefix() + "/drive_c/REF/secret.txt";
    const Row rows[] = {
        {"registered", // the registry's settings, outside, name a file beside the drawing that
                       // the folder search passes over (".bak"): they are not read
         [&](const QString& in) {
             RegisterJwfFolder();
             WriteFile(Prefix() + "/drive_c/JWW/Jw_win.jwf", "REF_FILE=named.bak\n");
             WriteFile(in + "named.bak", "%%m\tmine\n");
         },
         "named.bak", ""},
        {"drive", // settings beside the drawing name a file on drive C
         [&](const QString& in) { WriteFile(in + "Jw_win.jwf", "REF_FILE=C:\\REF\\SECRET.TXT\n"); },
         cRef, ""},
        {"absolute", // ... an absolute path
         [&](const QString& in) {
             WriteFile(in + "Jw_win.jwf", "REF_FILE=" + secret.toUtf8() + "\n");
         },
         secret, ""},
        {"ref-link", // ... a file beside the drawing that is a link leading out
         [&](const QString& in) {
             WriteFile(in + "Jw_win.jwf", "REF_FILE=link.txt\n");
             link(secret, in + "link.txt");
         },
         "link.txt", ""},
        {"jwf-link", // the settings file beside the drawing is a link leading out
         [&](const QString& in) { link(Prefix() + "/outside.jwf", in + "Jw_win.jwf"); }, secret,
         ""},
        {"found-link", // the folder search meets a link leading out
         [&](const QString& in) { link(secret, in + "subst.txt"); }, "subst.txt", ""},
        {"inside", // settings and reference file both beside the drawing
         [&](const QString& in) {
             WriteFile(in + "Jw_win.jwf", "REF_FILE=mine.txt\n");
             WriteFile(in + "mine.txt", "%%m\tmine\n");
         },
         "mine.txt", "mine.txt"},
        {"search", // no settings: the folder search finds a file beside the drawing
         [&](const QString& in) { WriteFile(in + "subst.dat", "%%m\tmine\n"); }, "subst.dat",
         "subst.dat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        QDir(Prefix()).remove("user.reg");
        const QString in = Drawings() + "/" + row.folder + "/";
        const QString drawing = in + "plan.jww";
        WriteFile(drawing, "JwwData.");
        row.setUp(in);
        const auto local = [&in](const QString& name) {
            return name.isEmpty() || name.startsWith('/') ? name : in + name;
        };
        EXPECT_EQ(GetRefFile(drawing, {true, true, nullptr}), local(row.allowed));
        const QString confined = local(row.confined);
        EXPECT_EQ(GetRefFile(drawing, {false, true, nullptr}),
                  confined.isEmpty() ? confined : QFileInfo(confined).canonicalFilePath());
    }
}

// A reference file is read up to its first mebibyte; what lies beyond is no part of it.
TEST_F(RefFiles, ReferenceFileIsReadUpToOneMebibyte) {
    // A first pair, then one long comment line up to `size` bytes.
    const auto padded = [](qsizetype size) {
        QByteArray bytes = "%%first\tone\n";
        return bytes + "; " + QByteArray(size - bytes.size() - 3, 'x') + "\n";
    };
    const QByteArray last = "%%last\tlate\n";
    const QString path = Drawings() + "/r.txt";
    WriteFile(path, padded(kMaxRefFileBytes) + last); // the last pair lies beyond
    const QList<TStr2List> list = ReadRefList(path);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].s1, "%%first");
    WriteFile(path, padded(kMaxRefFileBytes - last.size()) + last); // it ends at the bound
    EXPECT_EQ(ReadRefList(path).size(), 2);
}

// A folder crowded with text files: the search stops after a bounded number of files and bytes.
TEST_F(RefFiles, FolderSearchReadsABoundedNumberOfFilesAndBytes) {
    const struct {
        const char* folder;
        int files;
        QByteArray firstLine;
        int mostRead; // files
    } rows[] = {
        {"many", kMaxSearchedFiles + 50, "no reference file\n", kMaxSearchedFiles},
        // Each file's first line is 64 KiB long: the bytes run out first.
        {"long", 64, QByteArray(64 * 1024, 'x') + "\n", int(kMaxSearchedBytes / (64 * 1024))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        const QString in = Drawings() + "/" + row.folder + "/";
        for (int i = 0; i < row.files; ++i)
            WriteFile(in + QString("t%1.txt").arg(i), row.firstLine);
        const RefFileSearch search = SearchFolderForRefFile(in, true);
        EXPECT_EQ(search.name, QString());
        EXPECT_EQ(search.filesRead, row.mostRead);
        EXPECT_LE(search.bytesRead, kMaxSearchedBytes);
    }
}

// The folder search's answer is kept per real folder, apart for each scope, for as long as the
// cache lives; without a cache every open searches again.
TEST_F(RefFiles, FolderSearchAnswerIsKeptPerFolder) {
    RefFileSearchCache cache;
    const RefFileScope cached{true, true, &cache};
    EXPECT_EQ(GetRefFile(drawing_, cached), QString());
    WriteFile(Drawings() + "/subst.dat", "%%name\tvalue\n");
    EXPECT_EQ(GetRefFile(drawing_, cached), QString()); // the answer kept: nothing
    EXPECT_EQ(GetRefFile(drawing_, {true, true, nullptr}), Drawings() + "/subst.dat");
    // The same folder through a link is the same folder.
    const QString linked = Prefix() + "/linked";
    ASSERT_TRUE(QFile::link(Drawings(), linked));
    EXPECT_EQ(GetRefFile(linked + "/plan.jww", cached), QString());
    // Without outside files the folder is searched once more, for that scope.
    const RefFileScope confined{false, true, &cache};
    const QString real = QFileInfo(Drawings() + "/subst.dat").canonicalFilePath();
    EXPECT_EQ(GetRefFile(drawing_, confined), real);
    QFile::remove(Drawings() + "/subst.dat");
    EXPECT_EQ(GetRefFile(drawing_, confined), QString()); // a kept name that is gone is no file
    RefFileSearchCache fresh;
    WriteFile(Drawings() + "/other.dat", "%%name\tvalue\n");
    EXPECT_EQ(GetRefFile(drawing_, {true, true, &fresh}), Drawings() + "/other.dat");
}

// Without the look-up (thumbnails) no reference file is found, searched for or named.
TEST_F(RefFiles, WithoutTheLookUpThereIsNoReferenceFile) {
    WriteFile(Drawings() + "/subst.dat", "%%name\tvalue\n");
    const RefFileScope noLookUp{true, false, nullptr};
    EXPECT_EQ(GetRefFile(drawing_, noLookUp), QString());
    WriteFile(Drawings() + "/jw_win.jwf", "REF_FILE=subst.dat\n");
    EXPECT_EQ(GetRefFile(drawing_, noLookUp), QString());
    EXPECT_EQ(GetRefFile(drawing_), Drawings() + "/subst.dat");
}

} // namespace
} // namespace qelt
