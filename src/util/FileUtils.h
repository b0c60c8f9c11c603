#pragma once
// Paths, special folders, file and folder tests, folder listings and Japanese era dates.
// Every function answers false or an empty text instead of throwing, except LowerExtension.
//
// Paths qelt makes use "/". Functions that split or inspect names stored in drawings
// accept both "\" and "/" as delimiters, since Jw_cad writes Windows paths.

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace qelt {

// One entry of a folder listing.
struct TFileField {
    QString name;     // entry name without folder
    int32_t size = 0; // size in bytes, cut to 32 bits
    QString date;     // last-write date "yyyy/mm/dd" with the locale's date separator
    QString time;     // last-write time "hh:nn:ss" with the locale's time separator
    bool dirf = false;
};

// --- Paths ---------------------------------------------------------------------------------
QChar PathDelimiter();
QString WithPathDelimiter(const QString& s);
QString FolderOfFile(const QString& path);
QString FileNameOnly(const QString& path);
// Throws std::invalid_argument for a path with characters not allowed in paths.
QString LowerExtension(const QString& path);
QString ReplaceExtension(const QString& path, const QString& ext);
QString SpecialFolderPath(int code);

// --- Files and folders ---------------------------------------------------------------------
bool FileThere(const QString& path);
bool FolderThere(const QString& path);
bool MakeFolder(const QString& path);
bool EraseFile(const QString& path);
bool EraseFolder(const QString& path);

// --- Listings (returned by value; folder ends with a delimiter) ----------------------------
QList<TFileField> ListFolders(const QString& folder);
QList<TFileField> ListFiles(const QString& folder, const QString& mask);

// --- Dates ---------------------------------------------------------------------------------
void EraDate(const QDateTime& t, QString& year, QString& era, QString& eraYear, QString& era2,
             QString& eraYear2);
int AlwaysOne();

} // namespace qelt
