#pragma once
// Reference files: Jw_cad replaces texts that begin with "%%" by values from a substitution
// file. Which file applies is named by the line "REF_FILE=" of Jw_cad's settings file
// (normally "Jw_win.jwf"), whose folder Jw_cad records in the Windows registry.
//
// On Linux Jw_cad runs under Wine, so the registry is the Wine prefix's user.reg
// ($WINEPREFIX, else ~/.wine) and Windows paths are turned into the prefix's own folders.
// Names coming from a settings file or from Windows are matched to files without regard to
// letter case, as Windows does. Nothing here ever writes.
//
// A drawing from elsewhere (outside files not allowed) reaches only its own folder: no registry,
// no settings file or reference file whose real path lies outside the drawing's real folder.

#include "render/JwState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

namespace qelt {

// The answers of the folder search for a reference file, by folder, for the life of the object
// that owns it. Opening jobs on several threads share it.
class RefFileSearchCache {
public:
    // The file name found for `key` (empty: none), or nothing when it has not been searched.
    std::optional<QString> find(const QString& key) const;
    void keep(const QString& key, const QString& fileName);

private:
    mutable std::mutex mutex_;
    QHash<QString, QString> names_;
};

// What finding a drawing's reference file may read, from the document's open options.
struct RefFileScope {
    bool outsideAllowed = true; // false: nothing outside the drawing's real folder
    bool lookUp = true;         // false: no reference file at all, nothing looked at
    RefFileSearchCache* searches = nullptr;
};

inline RefFileScope RefFileScopeOf(const JwState& state) {
    return {state.OutsideImages, state.SearchRefFiles, state.RefFileSearches.get()};
}

// The Wine prefix consulted for Jw_cad's settings: $WINEPREFIX, else ~/.wine.
QString WinePrefixFolder();

// The value "name" of the key `key` in a Wine registry file (user.reg); empty when absent.
// Key and value names are compared without regard to case, as the registry does.
QString WineRegistryValue(const QString& regFile, const QString& key, const QString& name);

// A Windows path ("C:\JWW\x") as a path inside the Wine prefix: the drive's link under
// dosdevices/, else drive_c for drive C; empty when the path has no drive letter or the
// drive is unknown.
QString WinePathToLocal(const QString& prefix, const QString& windowsPath);

// `path` with each component matched case-insensitively when it does not exist as written;
// the path unchanged when nothing matches.
QString ResolvePathNoCase(const QString& path);

// Jw_cad's settings folder with a trailing delimiter, or empty.
QString GetJwfFolder();
// The settings file to use for drawing `fn`, or empty. Without outside files, only one in the
// drawing's folder: the registered folder lies elsewhere.
QString GetJwfFileName(const QString& fn, bool outsideAllowed = true);
// The reference-file entry of settings file `jwf` (upper case, as Jw_cad compares it), or empty.
QString GetRefFileName(const QString& jwf);
// What one search of a folder found (a file name, empty when none) and what it read.
struct RefFileSearch {
    QString name;
    int filesRead = 0;
    qint64 bytesRead = 0;
};
// The first file of `folder` (ending with a delimiter), in the folder's own order, whose first
// line is that of a reference file. Without outside files, links that lead out of the folder
// are passed over. At most kMaxSearchedFiles files are read, kMaxSearchedBytes bytes in all,
// of the first kMaxListedEntries entries of the folder.
RefFileSearch SearchFolderForRefFile(const QString& folder, bool outsideAllowed);
// A file in the drawing's folder that looks like a reference file, or empty, by that search.
QString SearchRefFileName(const QString& fn, bool outsideAllowed = true);
// The reference file for drawing `fn`, or empty.
QString GetRefFile(const QString& fn, const RefFileScope& scope = {});
// The usable pairs of reference file `fn` in file order, from its first kMaxRefFileBytes;
// empty when it cannot be read.
QList<TStr2List> ReadRefList(const QString& fn);

// A reference file holds a few hundred short lines; more is not one, and is not read in full.
inline constexpr qint64 kMaxRefFileBytes = 1 << 20;
// The folder search opens every file beside the drawing that might be a reference file; these
// bound what one open of a drawing in a crowded folder costs.
inline constexpr int kMaxSearchedFiles = 256;
inline constexpr qint64 kMaxSearchedBytes = 1 << 20;
inline constexpr int kMaxListedEntries = 4096;

} // namespace qelt
