#pragma once
// Reference files: Jw_cad replaces texts that begin with "%%" by values from a substitution
// file. Which file applies is named by the line "REF_FILE=" of Jw_cad's settings file
// (normally "Jw_win.jwf"), whose folder Jw_cad records in the Windows registry.
//
// On Linux Jw_cad runs under Wine, so the registry is the Wine prefix's user.reg
// ($WINEPREFIX, else ~/.wine) and Windows paths are turned into the prefix's own folders.
// Names coming from a settings file or from Windows are matched to files without regard to
// letter case, as Windows does. Nothing here ever writes.

#include "render/JwState.h"

#include <QList>
#include <QString>

namespace qelt {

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
// The settings file to use for drawing `fn`, or empty.
QString GetJwfFileName(const QString& fn);
// The reference-file entry of settings file `jwf` (upper case, as Jw_cad compares it), or empty.
QString GetRefFileName(const QString& jwf);
// A file in the drawing's folder that looks like a reference file, or empty.
QString SearchRefFileName(const QString& fn);
// The reference file for drawing `fn`, or empty.
QString GetRefFile(const QString& fn);
// The usable pairs of reference file `fn` in file order; empty when it cannot be read.
QList<TStr2List> ReadRefList(const QString& fn);

} // namespace qelt
