#include "app/UserFolders.h"

#include "util/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qelt {
namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;
// qelt makes images two levels below a process folder; a deeper tree is not its own, and the
// bound keeps a hostile tree from exhausting file descriptors.
constexpr int kMaxRemoveDepth = 16;

// The process's start time in clock ticks after boot (field 22 of /proc/PID/stat); empty when
// the process does not exist. The command name (field 2) may hold spaces and parentheses, so
// the fields are counted after its last ")".
QString StartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields from the third on: state is fields[0], start time (22nd) is fields[19].
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

// Keeps the characters a folder name can carry safely; the rest become "_".
QString NameSafe(const QString& text, qsizetype maxLength) {
    QString safe = text.left(maxLength);
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-') c = u'_';
    return safe;
}

// The kernel's id of this boot, which changes at every start of the machine; "unknown" when
// it cannot be read.
QString BootId() {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString id =
        file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(64)).trimmed() : QString();
    return id.isEmpty() ? QStringLiteral("unknown") : NameSafe(id, 36);
}

QString HostName() {
    const QString host = NameSafe(QSysInfo::machineHostName(), 64);
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

struct ParsedName {
    bool ok = false;
    qint64 pid = 0;
    QString boot;
    QString host;
};

ParsedName ParseFolderName(const QString& name) {
    static const QRegularExpression kName(QStringLiteral("^(\\d{1,9})-\\d+-([\\w-]+)@(.+)$"));
    const QRegularExpressionMatch m = kName.match(name);
    if (!m.hasMatch()) return {};
    return {true, m.captured(1).toLongLong(), m.captured(2), m.captured(3)};
}

// The path for a system call: without its trailing "/", which would make lstat, open and rmdir
// follow a link of that name.
QByteArray Native(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return QFile::encodeName(p);
}

QString Refused(const QString& folder, const QString& why) {
    return QStringLiteral("一時フォルダ %1 %2：図面に埋め込まれた画像は表示しません")
        .arg(QFile::decodeName(Native(folder)), why);
}

// Why the folder at path must not be used; empty when it is a real folder (not a link) of this
// user that no one else may write to.
QString FolderProblem(const QString& path) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0)
        return Refused(path, QStringLiteral("を作れません"));
    if (S_ISLNK(st.st_mode)) return Refused(path, QStringLiteral("はリンクです"));
    if (!S_ISDIR(st.st_mode)) return Refused(path, QStringLiteral("はフォルダではありません"));
    if (st.st_uid != ::geteuid()) return Refused(path, QStringLiteral("は他のユーザーのものです"));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return Refused(path, QStringLiteral("は他のユーザーも書き込めます"));
    return {};
}

// Makes the folder owner-only when nothing is there; whatever is there is left for
// FolderProblem to judge.
void MakeOwnerOnlyFolder(const QString& path) {
    ::mkdir(Native(path).constData(), kOwnerOnly);
}

// The names in the open folder fd, read before any is removed.
std::vector<std::string> EntryNames(int fd) {
    std::vector<std::string> names;
    const int listing = ::dup(fd);
    if (listing < 0) return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes what the open folder fd holds. Entries are judged by lstat and folders opened with
// O_NOFOLLOW relative to their parent, so a link is removed itself and never entered, even if
// one replaces a folder meanwhile.
void EmptyFolder(int fd, int depth) {
    for (const std::string& name : EntryNames(fd)) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        if (depth <= 0) continue;
        const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        EmptyFolder(sub, depth - 1);
        ::close(sub);
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
}

// Removes the folder `name` of the open folder parent with everything in it; a link of that
// name is left alone.
void RemoveTree(int parent, const QString& name) {
    const QByteArray native = QFile::encodeName(name);
    const int fd =
        ::openat(parent, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    EmptyFolder(fd, kMaxRemoveDepth);
    ::close(fd);
    ::unlinkat(parent, native.constData(), AT_REMOVEDIR);
}

int OpenFolder(const QString& path) {
    return ::open(Native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

QString UserFolders::ProcessFolderName(qint64 pid) {
    const QString start = StartTime(pid);
    if (start.isEmpty()) return {};
    return QStringLiteral("%1-%2-%3@%4").arg(pid).arg(start, BootId(), HostName());
}

bool UserFolders::IsStaleFolderName(const QString& name) {
    const ParsedName parsed = ParseFolderName(name);
    if (!parsed.ok || parsed.host != HostName()) return false;
    const QString boot = BootId();
    // Every process of an earlier boot has ended; when this boot is unknown, so is that.
    if (parsed.boot != boot) return boot != QStringLiteral("unknown");
    return ProcessFolderName(parsed.pid) != name;
}

UserFolders::UserFolders() {
    userFolder_ = SpecialFolderPath(2) + QStringLiteral("qelt");
    MakeFolder(userFolder_);
    userFolder_ = WithPathDelimiter(userFolder_);
    tempFolder_ = userFolder_ + QStringLiteral("TEMP/");
    PrepareProcessFolder();
    if (problem_.isEmpty()) RemoveStaleFolders();
}

UserFolders::~UserFolders() {
    // Only from a folder that is still the user's own: one replaced meanwhile is left alone.
    if (FolderProblem(tempFolder_).isEmpty()) {
        const int temp = OpenFolder(tempFolder_);
        if (temp >= 0) {
            if (!processFolder_.isEmpty()) RemoveTree(temp, QDir(processFolder_).dirName());
            ::close(temp);
        }
        // Only when empty: another qelt may be using it. rmdir never follows a link.
        ::rmdir(Native(tempFolder_).constData());
    }
}

const QString& UserFolders::PrepareProcessFolder() {
    processFolder_.clear();
    // With its parents: the user folder too may have been removed since the start.
    MakeFolder(userFolder_);
    MakeOwnerOnlyFolder(tempFolder_);
    if (QString problem = FolderProblem(tempFolder_); !problem.isEmpty()) {
        Refuse(problem);
        return processFolder_;
    }
    const QString name = ProcessFolderName(getpid());
    const QString folder = tempFolder_ + name;
    if (!name.isEmpty()) MakeOwnerOnlyFolder(folder);
    QString problem =
        name.isEmpty() ? Refused(folder, QStringLiteral("を作れません")) : FolderProblem(folder);
    if (!problem.isEmpty()) {
        Refuse(problem);
        return processFolder_;
    }
    problem_.clear();
    processFolder_ = WithPathDelimiter(folder);
    return processFolder_;
}

void UserFolders::Refuse(const QString& problem) {
    // Said once on the terminal, however often the folder is prepared again.
    if (problem != problem_) qWarning("qelt: %s", qUtf8Printable(problem));
    problem_ = problem;
}

void UserFolders::RemoveStaleFolders() const {
    const int temp = OpenFolder(tempFolder_);
    if (temp < 0) return;
    for (const std::string& entry : EntryNames(temp)) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(entry));
        if (IsStaleFolderName(name)) RemoveTree(temp, name);
    }
    ::close(temp);
}

} // namespace qelt
