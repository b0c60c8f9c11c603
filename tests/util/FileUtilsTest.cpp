#include "util/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace qelt {
namespace {

std::string u8(const QString& s) {
    return s.toStdString();
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A scratch folder; path() ends with "/".
class Scratch {
public:
    QString path() const { return dir_.path() + u'/'; }
    QString file(const QString& name, const QByteArray& content = "x") const {
        QFile f(path() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << u8(f.fileName());
        f.write(content);
        return f.fileName();
    }
    QString folder(const QString& name) const {
        EXPECT_TRUE(QDir().mkpath(path() + name));
        return path() + name;
    }
    void link(const QString& target, const QString& name) const {
        EXPECT_TRUE(QFile::link(target, path() + name));
    }

private:
    QTemporaryDir dir_;
};

QStringList names(const QList<TFileField>& fields) {
    QStringList list;
    for (const TFileField& f : fields)
        list << f.name;
    list.sort();
    return list;
}

// --- Paths ---------------------------------------------------------------------------------

TEST(FileUtils, PathDelimiters) {
    EXPECT_EQ(PathDelimiter(), u'/');

    struct Case {
        const char* path;
        const char* expected;
    } with[] = {
        {"C:\\a", "C:\\a\\"},    // a Windows path keeps its backslashes
        {"C:\\a\\", "C:\\a\\"},  // already delimited
        {"C:/a/", "C:/a/"},      // ... with a slash
        {"/home/u", "/home/u/"}, // a Linux path
        {"a", "a/"},             // a bare name gets qelt's own delimiter
        {"", "/"},               // empty
    };
    for (const Case& c : with)
        EXPECT_EQ(u8(WithPathDelimiter(c.path)), c.expected) << c.path;
}

TEST(FileUtils, FolderAndNameParts) {
    struct Case {
        QString path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.jww", "C:\\a\\", "b.jww"},       // Windows path
        {"C:\\b.jww", "C:\\", "b.jww"},             // ... at the root
        {"/home/u/x.jww", "/home/u/", "x.jww"},     // Linux path
        {"C:\\a/b\\c.jww", "C:\\a/b\\", "c.jww"},   // mixed delimiters
        {"b.jww", "./", "b.jww"},                   // no folder part: the current folder
        {"dir/", "dir/", ""},                       // no name part
        {"", "", ""},                               // empty
        {"  ", "", "  "},                           // blank: no folder
        {QString::fromUtf16(u"a/b\0c", 5), "", ""}, // NUL cannot be in a path
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(FolderOfFile(c.path)), c.folder) << u8(c.path);
        EXPECT_EQ(u8(FileNameOnly(c.path)), c.name) << u8(c.path);
    }
}

TEST(FileUtils, Extensions) {
    struct Case {
        const char* path;
        const char* lower;
        const char* replacedByPng;
    } cases[] = {
        {"A.JWW", ".jww", "A.png"},                     // upper case
        {"a.tar.GZ", ".gz", "a.tar.png"},               // only the last extension
        {"name", "", "name.png"},                       // none
        {"dir.d/name", "", "dir.d/name.png"},           // a dot in the folder does not count
        {"C:\\dir.d\\name", "", "C:\\dir.d\\name.png"}, // ... nor in a Windows folder
        {"C:\\t\\図面.Jwc", ".jwc", "C:\\t\\図面.png"}, // Japanese name
        {"", "", ".png"},                               // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(LowerExtension(c.path)), c.lower) << c.path;
        EXPECT_EQ(u8(ReplaceExtension(c.path, ".png")), c.replacedByPng) << c.path;
    }
    EXPECT_EQ(u8(ReplaceExtension("C:\\t\\img.png.gz", QString())), "C:\\t\\img.png");

    const QString withNul = QString::fromUtf16(u"a\0.jww", 6);
    EXPECT_EQ(u8(LowerExtension(withNul)), "");
    EXPECT_EQ(u8(ReplaceExtension(withNul, ".png")), "");
    EXPECT_EQ(u8(ReplaceExtension("a.jww", QString::fromUtf16(u".\0", 2))), "");
}

TEST(FileUtils, SpecialFoldersFollowXdgAndFallBackToTheProgramFolder) {
    Scratch scratch;
    const QString docs = scratch.folder("Docs");
    const QString config = scratch.folder("config");
    scratch.folder("tmp");
    QFile dirs(config + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");
    dirs.close();

    const ScopedEnv data("XDG_DATA_HOME", scratch.path() + "data");
    const ScopedEnv common("XDG_DATA_DIRS", "/opt/shared-a:/opt/shared-b");
    const ScopedEnv temp("TMPDIR", scratch.path() + "tmp");
    const ScopedEnv configHome("XDG_CONFIG_HOME", config);
    const QString program =
        QDir(QFileInfo(QString::fromLocal8Bit(program_invocation_name)).absolutePath())
            .canonicalPath() +
        u'/';

    struct Case {
        int code;
        QString expected;
    } cases[] = {
        {1, scratch.path() + "data/"},  // roaming application data
        {2, scratch.path() + "data/"},  // local application data
        {11, scratch.path() + "data/"}, // ... again
        {3, scratch.path() + "tmp/"},   // temporary folder
        {4, "/opt/shared-a/"},          // data common to all users
        {21, "/opt/shared-a/"},         // ... again
        {10, docs + u'/'},              // documents
        {0, program},                   // the program folder
        {20, program},                  // documents of all users: no counterpart
        {27, program},                  // music of all users: no counterpart
        {-5, program},                  // unknown codes
        {99, program},
    };
    for (const Case& c : cases) {
        QString got = SpecialFolderPath(c.code);
        if (c.expected == program) got = QDir(got).canonicalPath() + u'/';
        EXPECT_EQ(u8(got), u8(c.expected)) << "code " << c.code;
    }
    for (int code = 0; code <= 30; ++code)
        EXPECT_TRUE(SpecialFolderPath(code).endsWith(u'/')) << "code " << code;
}

// --- Files and folders ---------------------------------------------------------------------

TEST(FileUtils, FileAndFolderTests) {
    Scratch s;
    const QString file = s.file("f.jww");
    const QString folder = s.folder("sub");
    s.link(file, "to-file");
    s.link(folder, "to-folder");
    s.link(s.path() + "missing", "dangling");

    struct Case {
        QString path;
        bool file, folder;
    } cases[] = {
        {file, true, false},                   // a file
        {folder, false, true},                 // a folder
        {folder + u'/', false, true},          // ... with a trailing delimiter
        {s.path() + "to-file", true, false},   // links are followed
        {s.path() + "to-folder", false, true}, // ... to folders too
        {s.path() + "dangling", false, false}, // a link to nothing
        {s.path() + "missing", false, false},  // nothing
        {QString(), false, false},             // empty
        {file + QChar(0), false, false},       // NUL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileThere(c.path), c.file) << u8(c.path);
        EXPECT_EQ(FolderThere(c.path), c.folder) << u8(c.path);
    }
}

// A drawing's folder with a picture, a sub-folder, and links that stay inside or lead out;
// a second folder beside it whose name starts like the first.
TEST(FileUtils, RealFileInsideFollowsLinksAndStaysInTheFolder) {
    Scratch s;
    const QString home = s.folder("home") + u'/';
    s.folder("home/sub");
    s.folder("home2");
    const QString inside = s.file("home/p.png");
    s.file("home/sub/q.png");
    s.file("outside.png");
    s.file("home2/r.png");
    s.link(inside, "home/to-inside");
    s.link(s.path() + "outside.png", "home/to-outside");
    s.link(s.path() + "home2", "home/to-sibling");
    s.link(s.path(), "home/to-parent");
    s.link(home + "sub", "home/to-sub");
    s.link(home, "linked-home");

    struct Case {
        QString path;
        QString folder;
        QString real; // empty: refused
    } cases[] = {
        {inside, home, inside},                            // a file in the folder
        {home + "sub/q.png", home, home + "sub/q.png"},    // ... in a sub-folder
        {home + "sub/../p.png", home, inside},             // ".." that stays inside
        {home + "to-inside", home, inside},                // a link to a file inside
        {home + "to-sub/q.png", home, home + "sub/q.png"}, // ... through a linked folder
        {home + "../outside.png", home, {}},               // ".." out of the folder
        {home + "to-outside", home, {}},                   // a link that leads out
        {home + "to-parent/outside.png", home, {}},        // ... through a folder link
        {home + "to-sibling/r.png", home, {}},             // "home2" is not inside "home"
        {s.path() + "linked-home/p.png", s.path() + "linked-home", inside}, // linked folder
        {home + "sub", home, {}},                                           // a folder is no file
        {home + "missing.png", home, {}},                                   // nothing there
        {inside, s.path() + "missing/", {}},                                // no such folder
        {inside, QString(), {}},                                            // no folder
    };
    const auto real = [](const QString& p) {
        return p.isEmpty() ? p : QFileInfo(p).canonicalFilePath();
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(RealFileInside(c.path, c.folder)), u8(real(c.real))) << u8(c.path);
}

TEST(FileUtils, MakeFolderCreatesParents) {
    Scratch s;
    const QString deep = s.path() + "a/b/c";
    EXPECT_TRUE(MakeFolder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(MakeFolder(deep)); // already there

    const QString file = s.file("f");
    EXPECT_FALSE(MakeFolder(file + "/sub")); // below a file
    EXPECT_FALSE(MakeFolder(QString()));
    EXPECT_FALSE(MakeFolder("   "));
    EXPECT_FALSE(MakeFolder(s.path() + QChar(0) + "x"));
}

TEST(FileUtils, EraseFileDeletesFilesOnly) {
    Scratch s;
    const QString file = s.file("f");
    const QString folder = s.folder("d");
    EXPECT_TRUE(EraseFile(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(EraseFile(file));   // gone already
    EXPECT_FALSE(EraseFile(folder)); // a folder is not a file
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(EraseFile(QString()));
}

TEST(FileUtils, EraseFolderRemovesOnlyEmptyFolders) {
    Scratch s;
    const QString empty = s.folder("empty");
    const QString holding = s.folder("holding");
    s.file("holding/f");
    const QString hidden = s.folder("hidden");
    s.file("hidden/.x");
    const QString nested = s.folder("nested/inner");
    const QString file = s.file("f");

    EXPECT_TRUE(EraseFolder(empty + u'/'));
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_FALSE(EraseFolder(empty)); // gone already

    EXPECT_FALSE(EraseFolder(holding));             // holds a file
    EXPECT_FALSE(EraseFolder(hidden));              // holds a hidden file
    EXPECT_FALSE(EraseFolder(s.path() + "nested")); // holds a folder
    EXPECT_TRUE(QFileInfo(holding).isDir());
    EXPECT_TRUE(QFileInfo(hidden).isDir());
    EXPECT_TRUE(QFileInfo(nested).isDir());

    EXPECT_FALSE(EraseFolder(file)); // a file
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(EraseFolder(QString()));
}

// --- Listings ------------------------------------------------------------------------------

TEST(FileUtils, ListFoldersKeepsDotDotButNotDot) {
    Scratch s;
    s.folder("x");
    s.folder("y");
    s.folder(".hidden");
    s.file("f.jww");
    s.link(s.path() + "x", "to-x");
    s.link(s.path() + "missing", "dangling");

    const QList<TFileField> fields = ListFolders(s.path());
    EXPECT_EQ(names(fields), (QStringList{"..", ".hidden", "to-x", "x", "y"}));
    for (const TFileField& f : fields)
        EXPECT_TRUE(f.dirf) << u8(f.name);

    EXPECT_TRUE(ListFolders(s.path() + "missing/").isEmpty());
    EXPECT_TRUE(ListFolders(QString()).isEmpty());
}

TEST(FileUtils, ListFilesMatchesTheMaskWithoutCase) {
    Scratch s;
    s.file("a.jwf");
    s.file("B.JWF");
    s.file("c.jww");
    s.file(".hidden.jwf");
    s.folder("d.jwf");
    s.link(s.path() + "a.jwf", "e.jwf");
    s.link(s.path() + "missing", "dangling.jwf");

    struct Case {
        const char* mask;
        QStringList expected;
    } cases[] = {
        {"*",
         {".hidden.jwf", "B.JWF", "a.jwf", "c.jww", "e.jwf"}}, // all files, not the dangling link
        {"*.jwf", {".hidden.jwf", "B.JWF", "a.jwf", "e.jwf"}}, // case-insensitive mask
        {"c.*", {"c.jww"}},                                    // mask on the name
        {"*.jwk", {}},                                         // nothing matches
        {"", {}},                                              // no mask
    };
    for (const Case& c : cases) {
        const QList<TFileField> fields = ListFiles(s.path(), c.mask);
        EXPECT_EQ(names(fields), c.expected) << c.mask;
        for (const TFileField& f : fields)
            EXPECT_FALSE(f.dirf) << u8(f.name);
        QStringList plain = ListFileNames(s.path(), c.mask);
        plain.sort();
        EXPECT_EQ(plain, c.expected) << c.mask;
    }
    EXPECT_TRUE(ListFiles(s.path() + "missing/", "*").isEmpty());
}

TEST(FileUtils, ListFilesReportsSizeAndLastWriteTime) {
    Scratch s;
    const QString path = s.file("f.jww", "12345");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)),
                              QFileDevice::FileModificationTime));
    f.close();

    const QList<TFileField> fields = ListFiles(s.path(), "*");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(u8(fields[0].name), "f.jww");
    EXPECT_EQ(fields[0].size, 5);
    EXPECT_EQ(u8(fields[0].date), "2021/03/04");
    EXPECT_EQ(u8(fields[0].time), "05:06:07");
    EXPECT_FALSE(fields[0].dirf);
}

TEST(FileUtils, ListFilesCutsSizesTo32Bits) {
    Scratch s;
    QFile big(s.path() + "big.jww");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    if (!big.resize(5LL << 30)) GTEST_SKIP() << "no sparse 5 GiB file here";
    big.close();
    const QList<TFileField> fields = ListFiles(s.path(), "*");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].size, 1 << 30); // 5 GiB = 0x1'4000'0000
}

TEST(FileUtils, ListFilesReturnsEveryEntryOfALargeFolder) {
    Scratch s;
    for (int i = 0; i < 150; ++i)
        s.file(QString::asprintf("f%03d.jwf", i));
    s.file("other.jww");
    EXPECT_EQ(ListFiles(s.path(), "*.jwf").size(), 150);
}

// --- Dates ---------------------------------------------------------------------------------

TEST(FileUtils, EraDateNamesTheJapaneseEras) {
    struct Case {
        int y, m, d;
        const char *era, *eraYear, *era2, *eraYear2;
    } cases[] = {
        {1989, 1, 7, "昭和", "64", "昭和", "64"},   // last day of Showa
        {1989, 1, 8, "平成", "1", "平成", "1"},     // first day of Heisei
        {2019, 4, 30, "平成", "31", "平成", "31"},  // last day of Heisei
        {2019, 5, 1, "平成", "31", "令和", "1"},    // Reiwa only in the second pair
        {2020, 1, 1, "平成", "32", "令和", "2"},    // the first pair keeps counting
        {1926, 12, 24, "大正", "15", "大正", "15"}, // last day of Taisho
        {1926, 12, 25, "昭和", "1", "昭和", "1"},   // first day of Showa
        {1912, 7, 29, "明治", "45", "明治", "45"},  // last day of Meiji
        {1912, 7, 30, "大正", "1", "大正", "1"},    // first day of Taisho
        {1868, 10, 23, "明治", "1", "明治", "1"},   // first day of Meiji
        {1868, 10, 22, "", "", "", ""},             // before: no era
    };
    for (const Case& c : cases) {
        QString year = "stale", era = year, eraYear = year, era2 = year, eraYear2 = year;
        EraDate(QDateTime(QDate(c.y, c.m, c.d), QTime(12, 0)), year, era, eraYear, era2, eraYear2);
        const std::string when =
            std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d);
        EXPECT_EQ(u8(year), std::to_string(c.y)) << when;
        EXPECT_EQ(u8(era), c.era) << when;
        EXPECT_EQ(u8(eraYear), c.eraYear) << when;
        EXPECT_EQ(u8(era2), c.era2) << when;
        EXPECT_EQ(u8(eraYear2), c.eraYear2) << when;
    }
    EXPECT_EQ(AlwaysOne(), 1);
}

} // namespace
} // namespace qelt
