#include "cli/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <array>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelt::cli {
namespace {

// Signals after which the folder must not stay behind: interrupts and terminations, a closed
// output pipe, and faults (the folder goes, then the fault takes its course).
constexpr std::array kSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                 SIGSEGV, SIGBUS,  SIGFPE, SIGABRT};

// The folder's path for the handler, which may only use async-signal-safe calls. Empty while
// no folder is armed.
char gFolder[4096];
volatile sig_atomic_t gArmed = 0;
std::array<struct sigaction, kSignals.size()> gPrevious;

} // namespace

bool IsSubFolderEntry(int dirfd, const char* name, unsigned char type) {
    if (type != DT_UNKNOWN) return type == DT_DIR;
    // Some file systems leave the type to be asked for; fstatat is async-signal-safe.
    struct stat st {};
    return fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

namespace {

// Removes the entries of the open folder fd, folders among them with their content (up to a
// few levels: the converter makes no deeper ones), using only async-signal-safe calls. Removing
// while reading may skip entries, so the folder is read again until a pass removes nothing.
void EmptyFolder(int fd, int depth) {
    alignas(dirent64) char buf[4096];
    for (int pass = 0; pass < 16; ++pass) {
        bool removed = false;
        lseek(fd, 0, SEEK_SET);
        for (;;) {
            const ssize_t n = getdents64(fd, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const dirent64*>(buf + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (depth > 0 && IsSubFolderEntry(fd, name, e->d_type)) {
                    const int sub =
                        openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (sub >= 0) {
                        EmptyFolder(sub, depth - 1);
                        close(sub);
                    }
                    removed |= unlinkat(fd, name, AT_REMOVEDIR) == 0;
                } else {
                    removed |= unlinkat(fd, name, 0) == 0;
                }
            }
        }
        if (!removed) break;
    }
}

void RemoveFolderNow() {
    const int fd = open(gFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        EmptyFolder(fd, 4);
        close(fd);
    }
    rmdir(gFolder);
}

void OnFatalSignal(int sig) {
    if (gArmed) {
        gArmed = 0;
        RemoveFolderNow();
    }
    // SA_RESETHAND has restored the default action; raised again it ends the program as the
    // signal would have.
    raise(sig);
}

void Arm(const QString& path) {
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(path));
    if (native.size() >= qsizetype(sizeof gFolder)) return; // cannot happen for a temp folder
    std::memcpy(gFolder, native.constData(), size_t(native.size()) + 1);
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &sa, &gPrevious[i]);
    gArmed = 1;
}

void Disarm() {
    if (!gArmed) return;
    gArmed = 0;
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
}

} // namespace

TempFolder::TempFolder() : dir_(QDir::tempPath() + QStringLiteral("/qelt-convert-XXXXXX")) {
    if (!dir_.isValid()) return;
    Arm(dir_.path());
    // mkdtemp made the folder owner-only under a fresh name; its images folder likewise.
    const QString images = path() + QStringLiteral("images");
    mkdir(QFile::encodeName(images).constData(), S_IRWXU);
    imagesUsable_ = IsPrivateFolder(dir_.path()) && IsPrivateFolder(images);
}

QString TempFolder::makeRuntimeFolder() const {
    const QString runtime = path() + QStringLiteral("runtime");
    const bool made = QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return made ? runtime : QString();
}

TempFolder::~TempFolder() {
    Disarm();
    // QTemporaryDir removes the folder and whatever is still in it.
}

} // namespace qelt::cli
