#include "app/UserFolders.h"
#include "AppFixture.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace qelt::testing {
namespace {

using UserFoldersTest = AppTest;

TEST_F(UserFoldersTest, FirstStartMakesTheFoldersAndAnOwnerOnlyFolderForThisProcess) {
    QString own;
    {
        UserFolders f;
        EXPECT_EQ(f.UserFolder(), UserFolder());
        EXPECT_EQ(f.TempFolder(), UserFolder() + "TEMP/");
        own = f.ProcessFolder();
        EXPECT_EQ(own, f.TempFolder() + UserFolders::ProcessFolderName(getpid()) + u'/');
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        WriteFile(own + "img/picture.png", "x");
    }
    // At the end its own folder goes, images and all, and the empty temporary folder with it.
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + "TEMP"));
    EXPECT_TRUE(QFileInfo(UserFolder()).isDir());
}

// The fault: two qelt windows shared one temporary folder, and one's clean-up deleted the
// images the other still showed.
TEST_F(UserFoldersTest, SharedTempFolderCleanupKeepsTheFoldersOfRunningProcesses) {
    const QString temp = UserFolder() + "TEMP/";
    const QString running = UserFolders::ProcessFolderName(getppid());
    ASSERT_FALSE(running.isEmpty());
    // A process id beyond any the kernel hands out, and a running process with another start
    // time (its pid was reused): both are gone.
    const QString gone = QStringLiteral("4999999-12345");
    const QString reused = QStringLiteral("%1-1").arg(getppid());
    for (const QString& name : {running, gone, reused, QStringLiteral("notes")})
        WriteFile(temp + name + "/image.bmp", "x");
    {
        UserFolders f;
        EXPECT_TRUE(QFileInfo::exists(temp + running + "/image.bmp"));
        EXPECT_TRUE(QFileInfo::exists(temp + "notes/image.bmp")); // not named as ours
        EXPECT_FALSE(QFileInfo::exists(temp + gone));
        EXPECT_FALSE(QFileInfo::exists(temp + reused));
    }
    // The other window's images stay, and so does the folder that holds them.
    EXPECT_TRUE(QFileInfo::exists(temp + running + "/image.bmp"));
}

} // namespace
} // namespace qelt::testing
