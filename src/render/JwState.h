#pragma once
// The values one open drawing shares between the model, the drawing device, the text renderer,
// the view and the converter: the attribute tables, the facts of the open file read by text
// variables, the extents, the paper and the viewport. One JwState exists per open drawing and
// is passed by reference; a test or a converter thread makes its own.

#include "render/GraAttribute.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace qelt {

// One substitution pair of a reference file: s1 is the key (it begins with "%%"), s2 its value.
struct TStr2List {
    QString s1;
    QString s2;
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
    double JwGLayScale = 1.0; // scale of the layer group of the text being drawn
    int JwBackColorNo = 0;    // 0 light, 1 dark background
    double JwDotUnit = 0.035; // mm per dot of a line-type bit pattern

    // Extents of the drawing and the paper, in paper millimetres.
    double JwMinX = 0, JwMinY = 0, JwMaxX = 0, JwMaxY = 0;
    double JwPaperW = 0, JwPaperH = 0, JwPaperCx = 0, JwPaperCy = 0;

    // The viewport: the drawing rectangle shown, pixels per millimetre and the size in pixels.
    double ViewMinX = 0, ViewMaxX = 0, ViewMinY = 0, ViewMaxY = 0;
    double ViewScale = 1.0;
    int ViewWidthPx = 0, ViewHeightPx = 0;

    // The per-user folder and its temporary sub-folder for unpacked images.
    QString UserFolder;
    QString TempFolder;

    // Pairs that replace texts beginning with "%%" (from the drawing's reference file).
    QList<TStr2List> Substitutions;

    // "Now" for date texts; tests set a fixed clock.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
};

} // namespace qelt
