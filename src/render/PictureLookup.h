#pragma once
// Where a picture that a drawing links to ("^@BM" image texts) is read from. One rule for every
// reader of pictures: the drawing device, the PDF and PNG pages it paints, and the DXF writer.

#include <QString>

namespace qelt {

// What a lookup may reach besides the drawing's own folder. Pictures embedded in the drawing
// are not looked up here: the document unpacks them (EmbeddedPictureSource).
struct PictureScope {
    // The drawing's path as it was opened (a bare name lies in the current folder).
    QString drawing;
    // Whether the stored name may point anywhere (the viewer's rule, as Jw_cad does), or only
    // into the drawing's own folder (drawings from elsewhere: thumbnails, servers).
    bool outsideAllowed = true;
};

// The file to read for the picture named `stored` (Jw_cad writes "\" or "/" between folders),
// or empty when there is none the scope allows.
//
// Outside names allowed: the name as given (absolute, or relative to the current folder), then
// in the drawing's folder. Not allowed: only in the drawing's folder, and only when the file's
// real path (every symbolic link resolved) lies inside the drawing's real folder; the real path
// is what is returned, so that the file read is the one checked.
QString FindPicture(const QString& stored, const PictureScope& scope);

} // namespace qelt
