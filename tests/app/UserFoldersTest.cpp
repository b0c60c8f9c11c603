#include "app/UserFolders.h"
#include "AppFixture.h"
#include "app/MainWindow.h"
#include "view/JwPanel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSysInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qelt::testing {
namespace {

// The bundled sample with two embedded images, one of them gzip-compressed.
const QString kFloorPlan = QStringLiteral(QELT_BUNDLED_SAMPLES_DIR "/floor-plan.jww");

class UserFoldersTest : public AppTest {
protected:
    QString Temp() const { return UserFolder() + "TEMP/"; }
    // A folder outside qelt's own, holding a file that nothing qelt does may touch.
    QString Outside() const { return Files() + "outside/"; }
    void PlantOutside() const { WriteFile(Outside() + "precious.txt", "precious"); }
    bool OutsideIntact() const { return ReadFile(Outside() + "precious.txt") == "precious"; }

    static QStringList EntriesBelow(const QString& folder) {
        QStringList found;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(folder).relativeFilePath(it.next()));
        found.sort();
        return found;
    }
    // "<boot id>@<host>", read here from the system rather than from the code under test.
    static QString ThisBootAndHost() {
        QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        EXPECT_TRUE(boot.open(QIODevice::ReadOnly));
        return QString::fromLatin1(boot.readAll()).trimmed() + u'@' + QSysInfo::machineHostName();
    }
};

TEST_F(UserFoldersTest, FirstStartMakesTheFoldersAndAnOwnerOnlyFolderForThisProcess) {
    QString own;
    {
        UserFolders f;
        EXPECT_EQ(f.UserFolder(), UserFolder());
        EXPECT_EQ(f.TempFolder(), Temp());
        EXPECT_EQ(f.Problem(), QString());
        own = f.ProcessFolder();
        // Named after this process, this boot and this host.
        EXPECT_EQ(own, f.TempFolder() + UserFolders::ProcessFolderName(getpid()) + u'/');
        EXPECT_TRUE(own.startsWith(Temp() + QString::number(getpid()) + u'-'));
        EXPECT_TRUE(own.endsWith(u'-' + ThisBootAndHost() + u'/')) << own.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(own.chopped(1)).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        WriteFile(own + "img/picture.png", "x");
    }
    // At the end its own folder goes, images and all, and the empty temporary folder with it.
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
    EXPECT_TRUE(QFileInfo(UserFolder()).isDir());
}

struct CleanupCase {
    const char* why;
    QString name;
    bool link; // a link to the outside folder instead of a folder
    bool stays;
};

// The faults: two qelt windows shared one temporary folder, and one's clean-up deleted the
// images the other still showed; a qelt on another host sharing the home folder deleted the
// folders of qelts running there; and clean-up went through links.
TEST_F(UserFoldersTest, StartUpRemovesOnlyFoldersOfThisHostsEndedProcesses) {
    const QString running = UserFolders::ProcessFolderName(getppid());
    ASSERT_FALSE(running.isEmpty());
    const QString here = ThisBootAndHost();
    const QString earlierBoot =
        QStringLiteral("00000000-0000-0000-0000-000000000000@") + QSysInfo::machineHostName();
    const QString start = running.section(u'-', 1, 1);
    const QString ppid = QString::number(getppid());
    // 4999999 is beyond any process id the kernel hands out.
    const CleanupCase cases[] = {
        {"a running process", running, false, true},
        {"an ended process", "4999999-12345-" + here, false, false},
        {"a reused pid: running, but started at another time", ppid + "-1-" + here, false, false},
        {"a process of an earlier boot", ppid + u'-' + start + u'-' + earlierBoot, false, false},
        // Whose processes this host cannot see.
        {"another host's folder", "4999999-12345-" + here + "-other", false, true},
        {"another host, a pid running here", ppid + "-1-" + here.section(u'@', 0, 0) + "@other",
         false, true},
        {"a folder of an older qelt, with no host", QStringLiteral("4999999-12345"), false, true},
        {"not named as qelt names them", QStringLiteral("notes"), false, true},
        // A link named as an ended process: never entered, what it points to stays.
        {"a link named as an ended process", "4999998-12345-" + here, true, true},
    };
    PlantOutside();
    for (const CleanupCase& c : cases) {
        if (c.link)
            ASSERT_TRUE(QFile::link(Outside().chopped(1), Temp() + c.name));
        else
            WriteFile(Temp() + c.name + "/image.bmp", "x");
    }
    // An ended process's folder holding a link to the outside: the link goes, its target stays.
    const QString withLink = "4999997-12345-" + here;
    QDir().mkpath(Temp() + withLink);
    ASSERT_TRUE(QFile::link(Outside().chopped(1), Temp() + withLink + "/link"));
    {
        UserFolders f;
        for (const CleanupCase& c : cases) {
            SCOPED_TRACE(c.why);
            EXPECT_EQ(QFileInfo(Temp() + c.name).exists() || QFileInfo(Temp() + c.name).isSymLink(),
                      c.stays);
        }
        EXPECT_FALSE(QFileInfo::exists(Temp() + withLink));
        EXPECT_TRUE(OutsideIntact());
        EXPECT_EQ(EntriesBelow(Outside()), QStringList{"precious.txt"});
    }
    // The other window's images stay, and so does the folder that holds them.
    EXPECT_TRUE(QFileInfo::exists(Temp() + running + "/image.bmp"));
    EXPECT_TRUE(OutsideIntact());
}

struct RefusedCase {
    const char* why;
    std::function<void(const QString& temp, const QString& outside)> plant;
};

// The fault: a link planted as TEMP, or inside it, made qelt delete through it and unpack
// pictures where it pointed. Such a folder is refused: nothing is made, unpacked or deleted
// in it, and the user is told why.
TEST_F(UserFoldersTest, UnsafeTemporaryFolderIsRefusedAndNothingIsDoneThroughIt) {
    const QString staleName = "4999999-12345-" + ThisBootAndHost();
    const RefusedCase cases[] = {
        {"TEMP is a link",
         [](const QString& temp, const QString& outside) {
             QFile::link(outside.chopped(1), temp.chopped(1));
         }},
        {"TEMP may be written by anyone",
         [staleName](const QString& temp, const QString&) {
             WriteFile(temp + staleName + "/image.bmp", "x");
             ::chmod(QFile::encodeName(temp).constData(), 0777);
         }},
        {"TEMP is a file",
         [](const QString& temp, const QString&) { WriteFile(temp.chopped(1), "x"); }},
        {"this process's folder is a link",
         [](const QString& temp, const QString& outside) {
             QDir().mkpath(temp);
             QFile::link(outside.chopped(1), temp + UserFolders::ProcessFolderName(getpid()));
         }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.why);
        QDir(UserFolder()).removeRecursively();
        QFile::remove(Temp().chopped(1));
        QDir(Outside()).removeRecursively();
        PlantOutside();
        WriteFile(Outside() + staleName + "/image.bmp", "x"); // stale, were it in TEMP
        QDir().mkpath(UserFolder());
        c.plant(Temp(), Outside());
        ASSERT_TRUE(QFileInfo(Temp().chopped(1)).isSymLink() ||
                    QFileInfo::exists(Temp().chopped(1)));
        const QStringList before = EntriesBelow(Outside());
        const bool staleThere = QFileInfo::exists(Temp() + staleName + "/image.bmp");
        {
            UserFolders f;
            EXPECT_EQ(f.ProcessFolder(), QString());
            EXPECT_TRUE(f.Problem().contains(Temp().chopped(1))) << f.Problem().toStdString();
            EXPECT_EQ(f.PrepareProcessFolder(), QString());
        }
        EXPECT_EQ(EntriesBelow(Outside()), before);
        EXPECT_TRUE(OutsideIntact());
        // Not judged either: a stale folder in a refused TEMP stays.
        EXPECT_EQ(QFileInfo::exists(Temp() + staleName + "/image.bmp"), staleThere);
    }
}

// TEMP owned by someone else is refused too; only root can make one in a test.
TEST_F(UserFoldersTest, TemporaryFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    QDir().mkpath(Temp());
    ASSERT_EQ(::chown(QFile::encodeName(Temp()).constData(), 65534, 65534), 0);
    UserFolders f;
    EXPECT_EQ(f.ProcessFolder(), QString());
    EXPECT_FALSE(f.Problem().isEmpty());
}

// The fault: a qelt that ended removed TEMP while another started, and the new one then showed
// no embedded pictures until it was closed.
TEST_F(UserFoldersTest, TemporaryFolderRemovedMeanwhileIsMadeAgain) {
    UserFolders f;
    const QString own = f.ProcessFolder();
    ASSERT_FALSE(own.isEmpty());
    for (const QString& gone : {own, Temp(), UserFolder()}) {
        SCOPED_TRACE(gone.toStdString());
        QDir(gone).removeRecursively();
        EXPECT_EQ(f.PrepareProcessFolder(), own);
        EXPECT_TRUE(QFileInfo(own).isDir());
        EXPECT_EQ(f.Problem(), QString());
    }
}

TEST_F(UserFoldersTest, WindowUnpacksImagesIntoATemporaryFolderMadeAgain) {
    TForm1 w;
    w.FormShow();
    QDir(Temp()).removeRecursively();
    w.OpenPath(kFloorPlan);
    ASSERT_TRUE(w.JWP->WaitOpened());
    ASSERT_TRUE(w.JWP->WaitFrame());
    // The two images, unpacked as they were drawn, in this process's own folder.
    QDirIterator it(w.Folders().ProcessFolder(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    for (; it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(UserFoldersTest, WindowWithALinkAsTemporaryFolderShowsWhyAndUnpacksNothing) {
    PlantOutside();
    QDir().mkpath(UserFolder());
    ASSERT_TRUE(QFile::link(Outside().chopped(1), Temp().chopped(1)));
    {
        TForm1 w;
        w.FormShow();
        EXPECT_TRUE(w.StatusText().contains(Temp().chopped(1))) << w.StatusText().toStdString();
        w.OpenPath(kFloorPlan);
        ASSERT_TRUE(w.JWP->WaitOpened());
        EXPECT_TRUE(w.StatusText().contains(Temp().chopped(1))) << w.StatusText().toStdString();
        EXPECT_EQ(EntriesBelow(Outside()), QStringList{"precious.txt"});
    }
    EXPECT_EQ(EntriesBelow(Outside()), QStringList{"precious.txt"});
    EXPECT_TRUE(QFileInfo(Temp().chopped(1)).isSymLink());
}

} // namespace
} // namespace qelt::testing
