#pragma once
// The window's settings file qelt.dat: eight lines ended by CR LF — window left, top, width and
// height, the selected folder-history entry, the folder tree's height, the current folder and
// the measurement list's width. Integers and decimals are written plainly with "." as the
// decimal separator whatever the locale; on reading a line that is empty, missing or not a
// number counts as 0. The text is UTF-8, the code page of Linux file names, so that any folder
// name comes back as it was.

#include <QString>

namespace qelt {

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
// leaves everything else as it was (the window's own geometry). A file that cannot be read is
// given up after the lines already applied.
void LoadSettings(const QString& fn, TWindowSettings& s);

// Writes s to fn through a new file beside it that then replaces fn, so that a failure leaves
// the previous settings file as it was. False on failure (not reported to the user).
bool SaveSettings(const QString& fn, const TWindowSettings& s);

} // namespace qelt
