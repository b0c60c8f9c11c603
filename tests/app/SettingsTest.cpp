#include "app/Settings.h"
#include "AppFixture.h"

#include <QLocale>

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

} // namespace
} // namespace qelt::testing
