#include "app/Settings.h"
#include "AppFixture.h"
#include "app/FileBrowser.h"
#include "app/MainWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <functional>
#include <vector>

namespace qelt::testing {
namespace {

using SettingsTest = AppTest;

TWindowSettings With(int left, int top, int width, int height, int history, double tree,
                     const char* folder, double list) {
    return {left, top, width, height, history, tree, QString::fromUtf8(folder), list};
}

// The values the window starts with before a settings file is read.
TWindowSettings DesignValues() {
    return With(11, 22, 638, 398, 4, 168, "/old/", 200);
}

TEST_F(SettingsTest, SavedFileIsEightCrLfLinesWithPointDecimalsAndReadsBack) {
    // A German locale writes "168,5" where a locale is consulted; the file must not.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDir().mkpath(UserFolder());
    const TWindowSettings s = With(-5, 40, 900, 700, 9, 168.5, "/home/user/図面 é/", 250);
    ASSERT_TRUE(SaveSettings(SettingsFile(), s));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ReadFile(SettingsFile()), QByteArray("-5\r\n40\r\n900\r\n700\r\n9\r\n168.5\r\n") +
                                            QStringLiteral("/home/user/図面 é/").toUtf8() +
                                            "\r\n250\r\n");
    EXPECT_FALSE(QFile::exists(SettingsFile() + QStringLiteral(".new")));

    TWindowSettings r = DesignValues();
    LoadSettings(SettingsFile(), r);
    EXPECT_EQ(r.Left, -5);
    EXPECT_EQ(r.Top, 40);
    EXPECT_EQ(r.Width, 900);
    EXPECT_EQ(r.Height, 700);
    EXPECT_EQ(r.HistoryIndex, 9);
    EXPECT_EQ(r.TreeHeight, 168.5);
    EXPECT_EQ(r.Folder, s.Folder);
    EXPECT_EQ(r.ListWidth, 250);
}

struct ReadCase {
    const char* why;
    QByteArray bytes;
    TWindowSettings expected;
};

TEST_F(SettingsTest, ShortGarbledAndEmptyFilesReadMissingOrBadLinesAsZero) {
    const ReadCase cases[] = {
        // Fewer than eight lines: the missing ones are empty texts, so 0 (and no folder).
        {"three lines", "10\r\n20\r\n30\r\n", With(10, 20, 30, 0, 0, 0, "", 0)},
        // Nothing at all: every value is 0.
        {"empty file", "", With(0, 0, 0, 0, 0, 0, "", 0)},
        // Words, blanks and a decimal where an integer belongs count as 0.
        {"garbled", "x\r\n\r\n1.5\r\n 7\r\n-\r\nabc\r\n/d/\r\n12,5\r\n",
         With(0, 0, 0, 7, 0, 0, "/d/", 0)},
        // Lines ended by LF alone, as an editor may leave them, read the same.
        {"LF only", "1\n2\n3\n4\n-1\n5.25\n/e/\n6\n", With(1, 2, 3, 4, -1, 5.25, "/e/", 6)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.why);
        WriteFile(SettingsFile(), c.bytes);
        TWindowSettings r = DesignValues();
        LoadSettings(SettingsFile(), r);
        EXPECT_EQ(r.Left, c.expected.Left);
        EXPECT_EQ(r.Top, c.expected.Top);
        EXPECT_EQ(r.Width, c.expected.Width);
        EXPECT_EQ(r.Height, c.expected.Height);
        EXPECT_EQ(r.HistoryIndex, c.expected.HistoryIndex);
        EXPECT_EQ(r.TreeHeight, c.expected.TreeHeight);
        EXPECT_EQ(r.Folder, c.expected.Folder);
        EXPECT_EQ(r.ListWidth, c.expected.ListWidth);
    }
}

TEST_F(SettingsTest, MissingOrUnreadableFileKeepsGeometryAndForgetsHistoryAndFolder) {
    for (const bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "a folder in its place" : "no file");
        if (asFolder) QDir().mkpath(SettingsFile());
        TWindowSettings r = DesignValues();
        LoadSettings(SettingsFile(), r);
        EXPECT_EQ(r.Left, 11);
        EXPECT_EQ(r.Width, 638);
        EXPECT_EQ(r.TreeHeight, 168);
        EXPECT_EQ(r.HistoryIndex, -1);
        EXPECT_EQ(r.Folder, QString());
    }
}

// The fault: a failed save deleted the settings file, so the user lost every setting.
TEST_F(SettingsTest, FailedSaveKeepsThePreviousFile) {
    WriteFile(SettingsFile(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n/f/\r\n7\r\n");
    // The new file cannot be made where a folder of its name stands.
    QDir().mkpath(SettingsFile() + QStringLiteral(".new"));
    EXPECT_FALSE(SaveSettings(SettingsFile(), DesignValues()));
    EXPECT_EQ(ReadFile(SettingsFile()), QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n/f/\r\n7\r\n"));
}

// Eight lines ended by CR LF.
QByteArray Lines(std::initializer_list<QByteArray> lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

struct HostileCase {
    const char* why;
    QByteArray bytes;
    TWindowSettings expected;
};

// Settings files that a damaged disk, another program or a hostile hand may leave: every
// value comes back within its bounds, and nothing read is undefined behaviour.
std::vector<HostileCase> HostileFiles() {
    // Two NULs end the texts of lines 2 and 6 early; the folder's NUL drops it.
    static const char kJunk[] = "\xff\xfe\x00\x01\r\r\n12\x00"
                                "34\n\x80\n9\n\x01\n7.5\x00\n/x\x00y/\n\xc3\n";
    const QByteArray longFolder = "/" + QByteArray(4094, 'a') + "/"; // 4096 characters
    return {
        // The largest int everywhere: window and panes shrink to X11's largest size.
        {"INT_MAX",
         Lines({"2147483647", "2147483647", "2147483647", "2147483647", "2147483647", "2147483647",
                "/f/", "2147483647"}),
         With(32767, 32767, 32767, 32767, 999, 32767, "/f/", 32767)},
        // The smallest int: positions far left, sizes and panes nothing, no history entry.
        {"INT_MIN",
         Lines({"-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648",
                "-2147483648", "/f/", "-2147483648"}),
         With(-32767, -32767, 0, 0, -1, 0, "/f/", 0)},
        // Off every screen (the window fits it back onto one; see below).
        {"-100000", Lines({"-100000", "-100000", "-100000", "-100000", "-2", "-100000", "", "-1"}),
         With(-32767, -32767, 0, 0, -1, 0, "", 0)},
        // Beyond a 32-bit int, or decimals where integers belong: not numbers, so 0.
        {"past int",
         Lines({"99999999999", "-99999999999", "1e300", "1.5", "4294967296", "1e300", "", "1e999"}),
         With(0, 0, 0, 0, 0, 32767, "", 0)},
        // Not-a-number and infinity texts are not numbers either.
        {"NaN text", Lines({"NaN", "nan", "inf", "-inf", "NAN", "NaN", "", "-INF"}),
         With(0, 0, 0, 0, 0, 0, "", 0)},
        // A folder of 4096 characters is kept; one longer is not a folder qelt wrote.
        {"longest folder", Lines({"1", "2", "300", "400", "0", "5", longFolder, "6"}),
         With(1, 2, 300, 400, 0, 5, longFolder.constData(), 6)},
        {"folder too long", Lines({"1", "2", "300", "400", "0", "5", "/a" + longFolder, "6"}),
         With(1, 2, 300, 400, 0, 5, "", 6)},
        // A first line of 100 KiB: reading stops at 64 KiB, so every later line is missing.
        {"huge line", QByteArray(100 * 1024, '7') + "\r\n2\r\n3\r\n4\r\n5\r\n6\r\n/f/\r\n8\r\n",
         With(0, 0, 0, 0, 0, 0, "", 0)},
        // Binary junk: bytes that are no UTF-8, NULs and lone CRs; a NUL is never in a path.
        {"binary junk", QByteArray(kJunk, sizeof kJunk - 1), With(0, 12, 0, 9, 0, 7.5, "", 0)},
        // Only the first lines: the rest are missing, so 0, and no folder.
        {"missing lines", Lines({"50", "60"}), With(50, 60, 0, 0, 0, 0, "", 0)},
    };
}

void ExpectSettings(const TWindowSettings& r, const TWindowSettings& e) {
    EXPECT_EQ(r.Left, e.Left);
    EXPECT_EQ(r.Top, e.Top);
    EXPECT_EQ(r.Width, e.Width);
    EXPECT_EQ(r.Height, e.Height);
    EXPECT_EQ(r.HistoryIndex, e.HistoryIndex);
    EXPECT_EQ(r.TreeHeight, e.TreeHeight);
    EXPECT_EQ(r.Folder, e.Folder);
    EXPECT_EQ(r.ListWidth, e.ListWidth);
}

TEST_F(SettingsTest, HostileFilesReadAsBoundedValues) {
    for (const HostileCase& c : HostileFiles()) {
        SCOPED_TRACE(c.why);
        WriteFile(SettingsFile(), c.bytes);
        TWindowSettings r = DesignValues();
        LoadSettings(SettingsFile(), r);
        ExpectSettings(r, c.expected);
    }
}

// The fault: a settings file asking for a window 2147483647 pixels wide made it take
// gigabytes and was saved back so, one at -100000 put it off every screen, and pane sizes
// overflowed on their way to the widgets. Run under UBSan, this also catches any undefined
// conversion on the way.
TEST_F(SettingsTest, HostileFilesGiveAWindowWholeOnTheScreenAndAreSavedBounded) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const HostileCase& c : HostileFiles()) {
        SCOPED_TRACE(c.why);
        WriteFile(SettingsFile(), c.bytes);
        {
            TForm1 w;
            w.FormShow();
            EXPECT_TRUE(screen.contains(QRect(w.pos(), w.size())))
                << w.pos().x() << "," << w.pos().y() << " " << w.width() << "×" << w.height();
            EXPECT_GE(w.Browser->TreeHeight(), 0);
            EXPECT_LE(w.Browser->TreeHeight(), kSettingsMaxCoordinate);
            w.close();
        }
        const QList<QByteArray> lines = ReadFile(SettingsFile()).split('\n');
        ASSERT_EQ(lines.size(), 9);
        const QRect saved(lines[0].trimmed().toInt(), lines[1].trimmed().toInt(),
                          lines[2].trimmed().toInt(), lines[3].trimmed().toInt());
        EXPECT_TRUE(screen.contains(saved)) << lines.join().toStdString();
        for (const int pane : {5, 7}) {
            bool number = false;
            const double size = lines[pane].trimmed().toDouble(&number);
            EXPECT_TRUE(number && size >= 0 && size <= kSettingsMaxCoordinate)
                << lines[pane].toStdString();
        }
        EXPECT_LE(lines[6].size(), kSettingsMaxFolderLength + 1); // and its CR
    }
}

struct FitCase {
    const char* why;
    QRect wanted;
    QList<QRect> screens;
    QRect expected;
};

TEST_F(SettingsTest, WindowIsFittedWholeOntoTheScreenItOverlapsMost) {
    const QRect one(0, 0, 1920, 1080);
    const QRect two(1920, 0, 1280, 1024);
    const QRect belowPanel(0, 32, 1920, 1048); // a panel along the top
    const FitCase cases[] = {
        {"fits as it is", {100, 100, 800, 600}, {one}, {100, 100, 800, 600}},
        {"larger than the screen", {0, 0, 32767, 32767}, {one}, one},
        {"off every screen", {-32767, -32767, 638, 398}, {one, two}, {0, 0, 638, 398}},
        {"partly off the right edge", {1800, 100, 800, 600}, {one}, {1120, 100, 800, 600}},
        {"on the second screen", {2000, 100, 800, 600}, {one, two}, {2000, 100, 800, 600}},
        // 120 columns on the first screen, 880 on the second: it goes onto the second.
        {"across both", {1800, 0, 1000, 500}, {one, two}, {1920, 0, 1000, 500}},
        {"too small to use", {10, 10, 0, 0}, {one}, {10, 10, 200, 150}},
        {"under a panel", {0, 0, 800, 600}, {belowPanel}, {0, 32, 800, 600}},
        {"no screen at all", {5000, 5000, 3000, 3000}, {}, {0, 0, 1024, 768}},
        {"only an empty screen", {5, 5, 300, 200}, {QRect()}, {5, 5, 300, 200}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FitWindowToScreens(c.wanted, c.screens), c.expected);
    }
}

struct StaleNewCase {
    const char* why;
    // Plants what stands at qelt.dat.new before the save; `outside` is a file elsewhere.
    std::function<void(const QString& fresh, const QString& outside)> plant;
};

// The fault: closing qelt wrote its settings through a link left as qelt.dat.new, overwriting
// the file the link pointed to.
TEST_F(SettingsTest, SaveNeverWritesThroughALinkAtTheNewFile) {
    const StaleNewCase cases[] = {
        {"a link to another file",
         [](const QString& fresh, const QString& outside) { QFile::link(outside, fresh); }},
        {"a link to where no file is",
         [](const QString& fresh, const QString& outside) {
             QFile::link(outside + ".missing", fresh);
         }},
        {"a stale file of another run",
         [](const QString& fresh, const QString&) { WriteFile(fresh, "stale\r\n"); }},
    };
    for (const StaleNewCase& c : cases) {
        SCOPED_TRACE(c.why);
        const QString outside = Files() + "precious.txt";
        const QString fresh = SettingsFile() + ".new";
        WriteFile(outside, "precious");
        QFile::remove(outside + ".missing");
        QDir().mkpath(UserFolder());
        c.plant(fresh, outside);
        ASSERT_TRUE(SaveSettings(SettingsFile(), DesignValues()));
        EXPECT_EQ(ReadFile(outside), "precious");
        EXPECT_FALSE(QFileInfo::exists(outside + ".missing"));
        EXPECT_FALSE(QFileInfo(fresh).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(fresh));
        const QFileInfo saved(SettingsFile());
        EXPECT_TRUE(saved.isFile() && !saved.isSymLink());
        EXPECT_EQ(saved.permissions() &
                      (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                  QFile::Permissions());
        TWindowSettings r;
        LoadSettings(SettingsFile(), r);
        ExpectSettings(r, DesignValues());
    }
}

// The settings file itself a link: the save replaces the link, not the file it points to.
TEST_F(SettingsTest, SaveReplacesALinkedSettingsFileWithoutWritingItsTarget) {
    const QString outside = Files() + "precious.txt";
    WriteFile(outside, "precious");
    QDir().mkpath(UserFolder());
    ASSERT_TRUE(QFile::link(outside, SettingsFile()));
    ASSERT_TRUE(SaveSettings(SettingsFile(), DesignValues()));
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_FALSE(QFileInfo(SettingsFile()).isSymLink());
}

} // namespace
} // namespace qelt::testing
