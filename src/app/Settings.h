#pragma once
// The window's settings file qelt.dat: eight lines ended by CR LF — window left, top, width and
// height, the selected folder-history entry, the folder tree's height, the current folder and
// the measurement list's width. Integers and decimals are written plainly with "." as the
// decimal separator whatever the locale; on reading a line that is empty, missing or not a
// number counts as 0. The text is UTF-8, the code page of Linux file names, so that any folder
// name comes back as it was.
//
// The file is the user's, but anything may have written it: every value read is bounded, so
// that a damaged file can neither make the window huge nor feed absurd numbers to the widgets.

#include <QList>
#include <QRect>
#include <QString>

namespace qelt {

// Window coordinates and sizes stay within what X11 can express (16-bit signed coordinates);
// a pane's size likewise.
inline constexpr int kSettingsMaxCoordinate = 32767;
// A folder line longer than this is not a folder qelt wrote: it is dropped, not shortened.
inline constexpr qsizetype kSettingsMaxFolderLength = 4096;
// The folder history has a few dozen entries at most.
inline constexpr int kSettingsMaxHistoryIndex = 999;

struct TWindowSettings {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int HistoryIndex = -1; // -1 when no history entry is selected
    double TreeHeight = 0;
    QString Folder; // the current folder, with trailing "/", or empty
    double ListWidth = 0;
};

// Reads fn into s. The history index and the folder are reset first; a missing file then
// leaves everything else as it was (the window's own geometry), and so does a file that cannot
// be read. Every value read is bounded: positions to ±kSettingsMaxCoordinate, sizes to
// 0..kSettingsMaxCoordinate (NaN counts as 0), the history index to
// -1..kSettingsMaxHistoryIndex (any other negative is -1), and a folder longer than
// kSettingsMaxFolderLength or holding a NUL is dropped. Only the file's first 64 KiB are read.
void LoadSettings(const QString& fn, TWindowSettings& s);

// Writes s to fn through a new file beside it that then replaces fn, so that a failure leaves
// the previous settings file as it was. The new file is always made afresh: a file or link left
// in its place is removed (a link itself, never what it points to). False on failure (not
// reported to the user).
bool SaveSettings(const QString& fn, const TWindowSettings& s);

// Where a window asking for `wanted` (from the settings) goes, given the screens' available
// areas: entirely on the screen it overlaps most, or on the first (primary) one when it
// overlaps none, shrunk to that screen and no smaller than a usable minimum (or the screen).
// With no screen at all it is fitted to a 1024 × 768 area at the origin.
QRect FitWindowToScreens(const QRect& wanted, const QList<QRect>& screens);

} // namespace qelt
