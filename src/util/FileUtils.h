#pragma once
// Paths, special folders, file and folder tests, folder listings and Japanese era dates.
// Every function answers false or an empty text instead of throwing.
//
// Paths qelt makes use "/". Functions that split or inspect names stored in drawings
// accept both "\" and "/" as delimiters, since Jw_cad writes Windows paths.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qelt {

// One entry of a folder listing.
struct TFileField {
    QString name;     // entry name without folder
    int32_t size = 0; // size in bytes, cut to 32 bits
    QString date;     // last-write date, local time, "2024/01/31"
    QString time;     // last-write time, local time, 24-hour "13:05:09"
    bool dirf = false;
};

// --- Paths ---------------------------------------------------------------------------------
QChar PathDelimiter();
QString WithPathDelimiter(const QString& s);
// The folder part with a trailing delimiter; "./" (the current folder) for a bare name, never
// the root; empty for an empty or blank path.
QString FolderOfFile(const QString& path);
QString FileNameOnly(const QString& path);
// The extension with its dot, lower-cased; empty when there is none or the path has characters
// not allowed in paths.
QString LowerExtension(const QString& path);
QString ReplaceExtension(const QString& path, const QString& ext);
// XDG folders: 1, 2, 11 the user's data folder (~/.local/share); 3 the temporary folder;
// 4, 21 the first system-wide data folder; 10 documents; 12, 13 pictures; 14 videos;
// 15-17 music. Other codes, and folders Qt cannot name, give the program's folder.
QString SpecialFolderPath(int code);

// --- Files and folders ---------------------------------------------------------------------
bool FileThere(const QString& path);
bool FolderThere(const QString& path);
// The real path of file `path` (every symbolic link resolved) when it lies inside the real
// folder `folder`; empty when the file does not exist or lies elsewhere. For names that come
// from a drawing and must not lead out of its folder.
QString RealFileInside(const QString& path, const QString& folder);
// Creates missing parents too; true when the folder exists afterwards.
bool MakeFolder(const QString& path);
bool EraseFile(const QString& path);
// Only an empty folder, never the program's own folder.
bool EraseFolder(const QString& path);

// The file's bytes, at most maxBytes of them (all when negative); empty when it cannot be read.
// Readers take a whole drawing into memory once and parse it from there.
QByteArray ReadFileBytes(const QString& path, qint64 maxBytes = -1);
// The same; when the file cannot be read, error says why in the system's words ("No such file
// or directory", "Is a directory"), else it is empty.
QByteArray ReadFileBytes(const QString& path, qint64 maxBytes, QString& error);

// --- Listings (returned by value; folder ends with a delimiter) ----------------------------
QList<TFileField> ListFolders(const QString& folder);
// The mask ("*", "*.jwf") matches without regard to case, as on Windows.
QList<TFileField> ListFiles(const QString& folder, const QString& mask);
// The names of the same files, without the size and date, which cost a conversion to local time
// per file: for searches through folders of hundreds of drawings.
QStringList ListFileNames(const QString& folder, const QString& mask);

// --- Dates ---------------------------------------------------------------------------------
void EraDate(const QDateTime& t, QString& year, QString& era, QString& eraYear, QString& era2,
             QString& eraYear2);
int AlwaysOne();

} // namespace qelt
