#include "model/RefFiles.h"

#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace qelt {
namespace {

const QString kJwfKey = QStringLiteral("Software\\Jw_cad\\jw_win\\Folder");
const QString kJwfValue = QStringLiteral("JWF");
const QString kSettingsName = QStringLiteral("Jw_win.jwf");

// A first line longer than this is not the first line of a reference file; it also keeps the
// folder search from reading large unrelated files in full.
constexpr qint64 kFirstLineLimit = 64 * 1024;

bool IsBlank(const QString& s) {
    return RemoveBlanks(s).isEmpty();
}

// Lines of a text file in the ANSI code page, split at CR, LF or CR LF as Jw_cad reads them.
QStringList SplitLines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines << AnsiBytesToText(QByteArrayView(bytes).sliced(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines << AnsiBytesToText(QByteArrayView(bytes).sliced(start));
    return lines;
}

QStringList ReadAnsiLines(const QString& path, qint64 limit) {
    // Only regular files: a pipe or a device named like a text file would block or never end.
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return SplitLines(f.read(limit));
}

// The bytes of the first line of a file (up to LF, which a CR before it may end earlier),
// at most `most` of them.
QByteArray FirstLineBytes(const QString& path, qint64 most) {
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // readLine keeps one byte of its limit for a terminating zero.
    return f.readLine(most + 1);
}

// A key of a reference file: non-empty, no blanks or control characters, begins with "%%".
bool IsUsableKey(const QString& key) {
    return !key.isEmpty() && RemoveBlanks(key) == key && key.startsWith(QLatin1String("%%"));
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Removes the escapes Wine writes into registry strings.
QString UnescapeRegString(QStringView s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        switch (c.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case '0':
            out += QChar(0);
            break;
        case 'x': {
            qsizetype j = i + 1;
            uint v = 0;
            while (j < s.size() && j < i + 5) {
                const int digit = HexDigit(s[j]);
                if (digit < 0) break;
                v = v * 16 + uint(digit);
                ++j;
            }
            out += QChar(char16_t(v));
            i = j - 1;
            break;
        }
        default:
            out += c;
        }
    }
    return out;
}

// The quoted string that starts at s[pos] ('"'), escapes kept; pos moves past its end.
QStringView QuotedAt(QStringView s, qsizetype& pos) {
    const qsizetype start = ++pos;
    while (pos < s.size() && s[pos] != u'"')
        pos += (s[pos] == u'\\') ? 2 : 1;
    const QStringView inner = s.sliced(start, std::min(pos, s.size()) - start);
    ++pos;
    return inner;
}

// The drive part "X:" of a Windows path, or 0.
QChar DriveLetter(const QString& windowsPath) {
    if (windowsPath.size() >= 2 && windowsPath[1] == u':' && windowsPath[0].isLetter())
        return windowsPath[0].toLower();
    return QChar();
}

// Has `name` a folder part ("\", "/" or a drive before the name)?
bool HasFolderPart(const QString& name) {
    return name.contains(u'\\') || name.contains(u'/') || !DriveLetter(name).isNull();
}

} // namespace

QString WinePrefixFolder() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty()) return WithPathDelimiter(prefix);
    return WithPathDelimiter(QDir::homePath()) + QStringLiteral(".wine/");
}

QString WineRegistryValue(const QString& regFile, const QString& key, const QString& name) {
    QFile f(regFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    bool inKey = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            const QString section =
                close > 0 ? UnescapeRegString(line.sliced(1, close - 1)) : QString();
            inKey = section.compare(key, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inKey || !line.startsWith(u'"')) continue;
        qsizetype pos = 0;
        const QString valueName = UnescapeRegString(QuotedAt(line, pos));
        if (valueName.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (pos >= line.size() || line[pos] != u'=') continue;
        ++pos;
        // Expandable strings are written as str(2):"...".
        if (line.sliced(pos).startsWith(QLatin1String("str("))) {
            const qsizetype colon = line.indexOf(u':', pos);
            if (colon < 0) continue;
            pos = colon + 1;
        }
        if (pos >= line.size() || line[pos] != u'"') continue;
        return UnescapeRegString(QuotedAt(line, pos));
    }
    return {};
}

QString WinePathToLocal(const QString& prefix, const QString& windowsPath) {
    const QChar drive = DriveLetter(windowsPath);
    if (drive.isNull()) return {};
    QString root = WithPathDelimiter(prefix) + QStringLiteral("dosdevices/") + drive + u':';
    if (!QFileInfo(root).isDir()) {
        if (drive != u'c') return {};
        root = WithPathDelimiter(prefix) + QStringLiteral("drive_c");
        if (!FolderThere(root)) return {};
    }
    QString rest = windowsPath.mid(2);
    rest.replace(u'\\', u'/');
    if (!rest.startsWith(u'/')) rest.prepend(u'/');
    return ResolvePathNoCase(root + rest);
}

QString ResolvePathNoCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(u'/');
    const bool trailing = path.endsWith(u'/');
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        QString candidate = current + part;
        if (!QFileInfo::exists(candidate)) {
            const QStringList entries = QDir(current.isEmpty() ? QStringLiteral(".") : current)
                                            .entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end()) return path;
            candidate = current + *match;
        }
        current = candidate + u'/';
    }
    if (!trailing) current.chop(1);
    return current;
}

QString GetJwfFolder() {
    const QString prefix = WinePrefixFolder();
    const QString reg = prefix + QStringLiteral("user.reg");
    if (!FileThere(reg)) return {};
    const QString value = WineRegistryValue(reg, kJwfKey, kJwfValue);
    // An empty value would name the root of the current drive under Windows; there is no such
    // thing in a prefix, so it yields no folder.
    const QString local = WinePathToLocal(prefix, value);
    return local.isEmpty() ? QString() : WithPathDelimiter(local);
}

QString GetJwfFileName(const QString& fn, bool outsideAllowed) {
    if (outsideAllowed) {
        const QString jwfFolder = GetJwfFolder();
        if (!jwfFolder.isEmpty()) {
            const QString settings = ResolvePathNoCase(jwfFolder + kSettingsName);
            if (FileThere(settings)) return settings;
        }
    }
    if (IsBlank(fn) || !FileThere(fn)) return {};
    const QString folder = FolderOfFile(fn);
    if (folder.isEmpty()) return {};
    // Without outside files, a link that leads out of the folder counts as no file.
    const auto usable = [&](const QString& path) {
        if (outsideAllowed) return FileThere(path) ? path : QString();
        return RealFileInside(path, folder);
    };
    const QString beside = usable(ResolvePathNoCase(folder + kSettingsName));
    if (!beside.isEmpty()) return beside;
    for (const TFileField& jwf : ListFiles(folder, QStringLiteral("*.jwf"))) {
        const QString path = usable(folder + jwf.name);
        if (!path.isEmpty() || outsideAllowed) return path;
    }
    return {};
}

QString GetRefFileName(const QString& jwf) {
    if (IsBlank(jwf) || !FileThere(jwf)) return {};
    for (const QString& raw : ReadAnsiLines(jwf, kMaxRefFileBytes)) {
        const QString line = UpperCaseText(raw).trimmed();
        if (line.startsWith(QLatin1String("END"))) return {};
        if (line.startsWith(QLatin1String("REF_FILE ="))) return line.mid(10).trimmed();
        if (line.startsWith(QLatin1String("REF_FILE="))) return line.mid(9).trimmed();
    }
    return {};
}

std::optional<QString> RefFileSearchCache::find(const QString& key) const {
    const std::lock_guard lock(mutex_);
    const auto it = names_.constFind(key);
    if (it == names_.cend()) return std::nullopt;
    return it.value();
}

void RefFileSearchCache::keep(const QString& key, const QString& fileName) {
    // A long-running converter may see any number of folders; the answers stay few.
    constexpr qsizetype kMaxFolders = 4096;
    const std::lock_guard lock(mutex_);
    if (names_.size() >= kMaxFolders) names_.clear();
    names_.insert(key, fileName);
}

namespace {

// Kinds Jw_cad never takes for a reference file (drawings, pictures, archives, programs).
bool SkippedBySearch(const QString& name) {
    static const QStringList kSkipped = {
        ".jww", ".jws", ".jwc", ".jwk", ".m7",  ".m7p",  ".m7g", ".m7h", ".jw$", ".bak",
        ".jwf", ".jwl", ".jwm", ".xls", ".bat", ".com",  ".exe", ".dll", ".dxf", ".sfc",
        ".p21", ".sxf", ".pdf", ".jpg", ".jpe", ".jpeg", ".png", ".gif", ".tif", ".tiff",
        ".bmp", ".wmf", ".emf", ".ico", ".lzh", ".zip",  ".z",   ".gz",  ".7z",  ".hlp",
        ".chm", ".cnt", ".lib", ".c",   ".cpp", ".pas",  ".obj", ".h"};
    const QString ext = LowerExtension(name);
    return kSkipped.contains(ext) || ext.mid(1, 2) == QLatin1String("bk");
}

// Whether a first line is that of a reference file: a usable key, a tab, a value.
bool IsRefFileFirstLine(const QByteArray& bytes) {
    const QStringList lines = SplitLines(bytes);
    if (lines.isEmpty()) return false;
    const QString& first = lines.first();
    const qsizetype tab = first.indexOf(u'\t');
    return tab >= 0 && IsUsableKey(first.left(tab)) &&
           !RemoveControlChars(first.mid(tab + 1)).isEmpty();
}

// The path of a file the search found in `folder`; without outside files its real path, which
// must still lie inside (a cached answer may be old).
QString RefFileInFolder(const QString& folder, const QString& name, bool outsideAllowed) {
    if (name.isEmpty()) return {};
    return outsideAllowed ? folder + name : RealFileInside(folder + name, folder);
}

// The folder search, its answer kept per real folder when there is a cache.
QString SearchWithCache(const QString& fn, const RefFileScope& scope) {
    if (!scope.searches) return SearchRefFileName(fn, scope.outsideAllowed);
    if (IsBlank(fn) || !FileThere(fn)) return {};
    const QString folder = FolderOfFile(fn);
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty()) return {};
    const QString key = (scope.outsideAllowed ? u'+' : u'-') + real;
    std::optional<QString> name = scope.searches->find(key);
    if (!name) {
        name = SearchFolderForRefFile(folder, scope.outsideAllowed).name;
        scope.searches->keep(key, *name);
    }
    return RefFileInFolder(folder, *name, scope.outsideAllowed);
}

// The reference file a settings file names for drawing `fn`, as a local path, or empty.
QString NamedRefFile(const QString& fn, const QString& jwf) {
    QString ref = GetRefFileName(jwf).trimmed();
    // A reference file named without a folder lies beside the drawing, not the settings file.
    if (!ref.isEmpty() && !HasFolderPart(ref)) ref = FolderOfFile(fn) + FileNameOnly(ref);
    // A name with a drive is a path of the Windows side, inside the Wine prefix here.
    else if (!DriveLetter(ref).isNull())
        ref = WinePathToLocal(WinePrefixFolder(), ref);
    // Jw_cad upper-cases the name; on Linux it has to be matched without regard to case.
    return ref.isEmpty() ? ref : ResolvePathNoCase(ref);
}

} // namespace

RefFileSearch SearchFolderForRefFile(const QString& folder, bool outsideAllowed) {
    RefFileSearch search;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System);
    int listed = 0;
    while (entries.hasNext() && listed < kMaxListedEntries &&
           search.filesRead < kMaxSearchedFiles && search.bytesRead < kMaxSearchedBytes) {
        entries.next();
        ++listed;
        const QString name = entries.fileName();
        if (SkippedBySearch(name)) continue;
        const QString path = folder + name;
        if (!outsideAllowed && RealFileInside(path, folder).isEmpty()) continue;
        ++search.filesRead;
        const QByteArray line =
            FirstLineBytes(path, std::min(kFirstLineLimit, kMaxSearchedBytes - search.bytesRead));
        search.bytesRead += line.size();
        if (IsRefFileFirstLine(line)) {
            search.name = name;
            break;
        }
    }
    return search;
}

QString SearchRefFileName(const QString& fn, bool outsideAllowed) {
    if (IsBlank(fn) || !FileThere(fn)) return {};
    const QString folder = FolderOfFile(fn);
    if (folder.isEmpty()) return {};
    return RefFileInFolder(folder, SearchFolderForRefFile(folder, outsideAllowed).name,
                           outsideAllowed);
}

QString GetRefFile(const QString& fn, const RefFileScope& scope) {
    if (!scope.lookUp) return {};
    const QString jwf = GetJwfFileName(fn, scope.outsideAllowed);
    if (jwf.isEmpty()) return SearchWithCache(fn, scope);
    const QString ref = NamedRefFile(fn, jwf);
    if (ref.isEmpty() || scope.outsideAllowed) return ref;
    return RealFileInside(ref, FolderOfFile(fn));
}

QList<TStr2List> ReadRefList(const QString& fn) {
    QList<TStr2List> list;
    if (IsBlank(fn) || !FileThere(fn)) return list;
    for (const QString& line : ReadAnsiLines(fn, kMaxRefFileBytes)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) continue;
        const QString key = line.left(tab);
        if (!IsUsableKey(key)) continue;
        list.append({key, RemoveControlChars(line.mid(tab + 1))});
    }
    return list;
}

} // namespace qelt
