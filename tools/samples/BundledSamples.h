#pragma once
// The sample drawings shipped in samples/: every file kind, and together every feature the
// viewer draws. They are generated, never edited by hand: qelt-make-samples writes them, and a
// test checks that the committed files are exactly what it writes.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qelt::samples {

struct SampleFile {
    QString name;
    QByteArray bytes;
};

QList<SampleFile> BundledSamples();

// Each sample on its own.
QByteArray FloorPlanJww();
QByteArray LegendLinesJww();
QByteArray LegendTextsJww();
QByteArray KitchenJws();
QByteArray ElevationJwc();
QByteArray ChairJwk();

// The pictures embedded in the JWW samples (PNG files).
QByteArray LogoPng();
QByteArray SitePhotoPng();

} // namespace qelt::samples
