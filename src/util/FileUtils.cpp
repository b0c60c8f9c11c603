#include "util/FileUtils.h"

#include <QFile>

#include "util/TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qelt {
namespace {

bool isDelimiter(QChar c) {
    return c == u'\\' || c == u'/';
}

qsizetype lastDelimiter(const QString& path) {
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// NUL is the only character a Linux path cannot hold.
bool hasForbiddenChar(const QString& path) {
    return path.contains(QChar(0));
}

bool usablePath(const QString& path) {
    return !path.trimmed().isEmpty() && !hasForbiddenChar(path);
}

// Index of the extension's dot in the name part, or -1.
qsizetype extensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > lastDelimiter(path) ? dot : -1;
}

QString programFolder() {
    // applicationDirPath() needs an application object; without one (tests, early start-up)
    // the kernel still knows the executable.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// Data shared by all users: the first system-wide XDG data folder (normally
// /usr/local/share), the place a system-wide installation keeps its files.
QString commonDataFolder() {
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (folder != own) return folder;
    }
    return QStringLiteral("/usr/local/share");
}

QString knownFolder(int code) {
    auto location = [](QStandardPaths::StandardLocation l) {
        return QStandardPaths::writableLocation(l);
    };
    switch (code) {
    case 1: // roaming and local application data are one folder under XDG
    case 2:
    case 11:
        return location(QStandardPaths::GenericDataLocation);
    case 3:
        return QDir::tempPath();
    case 4:
    case 21:
        return commonDataFolder();
    case 10:
        return location(QStandardPaths::DocumentsLocation);
    case 12:
    case 13:
        return location(QStandardPaths::PicturesLocation);
    case 14:
        return location(QStandardPaths::MoviesLocation);
    case 15:
    case 16:
    case 17:
        return location(QStandardPaths::MusicLocation);
    default: // 20, 22-27 (documents and media of all users) have no Linux counterpart
        return {};
    }
}

int32_t cutTo32Bits(qint64 size) {
    return static_cast<int32_t>(static_cast<uint32_t>(size));
}

TFileField fileField(const QFileInfo& info, bool dirf) {
    // QLocale on Linux has no separate date or time separator; "/" and ":" are what a
    // Japanese system shows.
    const QDateTime written = info.lastModified();
    return {info.fileName(), cutTo32Bits(info.size()),
            written.toString(QStringLiteral("yyyy/MM/dd")),
            written.toString(QStringLiteral("HH:mm:ss")), dirf};
}

// The entries of a listing, in the order the folder gives them.
QFileInfoList entries(const QString& folder, const QString& mask, bool folders) {
    if (!usablePath(folder) || mask.isEmpty() || hasForbiddenChar(mask)) return {};
    const QDir dir(folder);
    const QDir::Filters kind =
        folders ? (QDir::Dirs | QDir::NoDot) : (QDir::Files | QDir::NoDotAndDotDot);
    // Without QDir::CaseSensitive the mask matches case-insensitively, as on Windows:
    // "*.jwf" finds "X.JWF".
    return dir.entryInfoList({mask}, kind | QDir::Hidden | QDir::System, QDir::Unsorted);
}

QList<TFileField> list(const QString& folder, const QString& mask, bool folders) {
    QList<TFileField> fields;
    const QString base = WithPathDelimiter(folder);
    for (const QFileInfo& info : entries(folder, mask, folders)) {
        const QString path = base + info.fileName();
        if (folders ? FolderThere(path) : FileThere(path)) fields.append(fileField(info, folders));
    }
    return fields;
}

} // namespace

// --- Paths ---------------------------------------------------------------------------------

QChar PathDelimiter() {
    return u'/';
}

QString WithPathDelimiter(const QString& s) {
    if (s.isEmpty()) return QString(PathDelimiter());
    if (isDelimiter(s.back())) return s;
    // A Windows path from a drawing or a settings file keeps its own style.
    const bool windowsStyle = !s.contains(u'/') && s.contains(u'\\');
    return s + (windowsStyle ? QChar(u'\\') : PathDelimiter());
}

QString FolderOfFile(const QString& path) {
    if (!usablePath(path)) return {};
    // A bare name lies in the current folder. Windows' rule would make it "\", the root, which
    // here would join a drawing's relative names to the root of the file system.
    const qsizetype cut = lastDelimiter(path);
    if (cut < 0) return QStringLiteral("./");
    return WithPathDelimiter(path.left(cut + 1));
}

QString FileNameOnly(const QString& path) {
    if (hasForbiddenChar(path)) return {};
    return path.mid(lastDelimiter(path) + 1);
}

QString LowerExtension(const QString& path) {
    if (hasForbiddenChar(path)) return {};
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : LowerCaseText(path.mid(dot));
}

QString ReplaceExtension(const QString& path, const QString& ext) {
    if (hasForbiddenChar(path) || hasForbiddenChar(ext)) return {};
    const qsizetype dot = extensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + ext;
}

QString SpecialFolderPath(int code) {
    const QString known = knownFolder(code);
    return WithPathDelimiter(known.isEmpty() ? programFolder() : known);
}

// --- Files and folders ---------------------------------------------------------------------

bool FileThere(const QString& path) {
    return usablePath(path) && QFileInfo(path).isFile();
}

bool FolderThere(const QString& path) {
    return usablePath(path) && QFileInfo(path).isDir();
}

QString RealFileInside(const QString& path, const QString& folder) {
    if (!usablePath(path) || !usablePath(folder)) return {};
    const QFileInfo file(path);
    if (!file.isFile()) return {};
    const QString real = file.canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || realFolder.isEmpty()) return {};
    // The root holds everything; any other folder only what lies below "folder/".
    const QString prefix = realFolder.endsWith(u'/') ? realFolder : realFolder + u'/';
    return real.startsWith(prefix) ? real : QString();
}

bool MakeFolder(const QString& path) {
    return usablePath(path) && QDir().mkpath(path);
}

bool EraseFile(const QString& path) {
    return usablePath(path) && QFile::remove(path);
}

bool EraseFolder(const QString& path) {
    if (!FolderThere(path)) return false;
    const QFileInfo target(path);
    if (target.canonicalFilePath() == QFileInfo(programFolder()).canonicalFilePath()) return false;
    const QDir dir(path);
    if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    return QDir().rmdir(target.absoluteFilePath());
}

// --- Listings ------------------------------------------------------------------------------

QList<TFileField> ListFolders(const QString& folder) {
    return list(folder, QStringLiteral("*"), true);
}

QList<TFileField> ListFiles(const QString& folder, const QString& mask) {
    return list(folder, mask, false);
}

QStringList ListFileNames(const QString& folder, const QString& mask) {
    QStringList names;
    for (const QFileInfo& info : entries(folder, mask, false))
        if (info.isFile()) names.append(info.fileName());
    return names;
}

int AlwaysOne() {
    return 1;
}

QByteArray ReadFileBytes(const QString& path, qint64 maxBytes) {
    QString error;
    return ReadFileBytes(path, maxBytes, error);
}

QByteArray ReadFileBytes(const QString& path, qint64 maxBytes, QString& error) {
    error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Qt words a folder in its own way; this is how the system says it.
        error = QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString();
        return {};
    }
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
}

} // namespace qelt
