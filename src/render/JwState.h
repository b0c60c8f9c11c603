#pragma once
// The values of one opened drawing that the model, the drawing device, the text renderer, the
// view and the converter read: the attribute tables as the file set them, the facts of the file
// read by text variables, the extents and the paper. One JwState belongs to each opened document
// and is read-only once the document is open; what changes while the drawing is looked at lives
// elsewhere: the viewport (JwViewport), the user's layer states (the view's own copy of the
// attribute tables) and the group scale of the text being drawn (an argument of the text
// calls).

#include "render/GraAttribute.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace qelt {

class RefFileSearchCache;

// One substitution pair of a reference file: s1 is the key (it begins with "%%"), s2 its value.
struct TStr2List {
    QString s1;
    QString s2;
};

// The pictures a drawing carries inside it ("%temp%NAME" in an image text), unpacked only when
// one is drawn.
class EmbeddedPictureSource {
public:
    virtual ~EmbeddedPictureSource() = default;
    // The file of the picture the drawing embeds under `name` (what follows "%temp%"); empty
    // when it has none of that name or it cannot be shown. Safe from several threads at once.
    virtual QString PicturePath(const QString& name) = 0;
};

struct JwState {
    TgraAttribute JwAtt;

    // Facts of the open file, read by text variables.
    QString JwFileName;
    QDateTime JwFileDate;
    QString JwDrawTime;
    QString JwMemo;  // memo without its line break
    QString JwMemo1; // its first line
    QString JwMemo2; // the rest
    double JwPrtScale = 1.0;
    // The drawing point a print puts at the paper's centre, relative to the paper's centre (the
    // file's print origin; 0, 0 prints the paper centred).
    double JwPrtOriginX = 0, JwPrtOriginY = 0;
    int JwBackColorNo = 0;    // 0 light, 1 dark background
    double JwDotUnit = 0.035; // mm per dot of a line-type bit pattern
    // The printer dot the file's line types were laid out in (0.085 or 0.042 mm, standing for
    // 1/300 and 1/600 inch), 0 when they were not.
    double JwLtypePrtDot = 0;

    // Extents of the drawing and the paper, in paper millimetres.
    double JwMinX = 0, JwMinY = 0, JwMaxX = 0, JwMaxY = 0;
    double JwPaperW = 0, JwPaperH = 0, JwPaperCx = 0, JwPaperCy = 0;

    // The per-user folder and its temporary sub-folder for unpacked images.
    QString UserFolder;
    QString TempFolder;
    // Whether a linked image may be read from where its name points (absolute, or relative to
    // the current folder) before the drawing's own folder. The viewer allows it, as Jw_cad
    // does; a converter run on drawings from elsewhere (thumbnails, servers) turns it off so
    // that a drawing cannot pull an arbitrary picture of the host into its output.
    bool OutsideImages = true;

    // Pairs that replace texts beginning with "%%" (from the drawing's reference file).
    QList<TStr2List> Substitutions;

    // "Now" for date texts; tests set a fixed clock.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // The open document's embedded pictures; none when null. Owned by the document.
    EmbeddedPictureSource* EmbeddedPictures = nullptr;

    // Reference files (model/RefFiles.h) fill "%%" texts; with OutsideImages off none is read
    // from outside the drawing's real folder. SearchRefFiles: whether opening looks for one at
    // all (settings files, then the drawing's folder). A thumbnail has no use for it (its texts
    // are too small to read) and would pay for listing every file beside the drawing.
    bool SearchRefFiles = true;
    // The answers of the folder search, shared by the documents one owner (the converter)
    // opens, so that a folder is searched once while it lives; none: every open searches afresh.
    std::shared_ptr<RefFileSearchCache> RefFileSearches;
};

} // namespace qelt
