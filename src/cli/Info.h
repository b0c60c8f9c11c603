#pragma once
// The facts of an open drawing as one JSON object, for scripts: kind and version, whether the
// file was read completely (and where reading stopped), the counts the reader found and those
// of the model after conversion, block definitions and tree, embedded images, layer groups and
// layers with their scales, states and entity counts, extents and paper.

#include "model/JwDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace qelt::cli {

QJsonObject DrawingInfo(const JwDocument& doc, const QString& path, qint64 fileSize);

// An object as one line of compact JSON, ending in a line break. Strings from a drawing may hold
// any character: none reaches a terminal raw. Qt's writer escapes those below U+0020; DEL and
// the C1 controls U+0080–U+009F, which some terminals obey as well, are escaped here (\u00XX).
QByteArray JsonLine(const QJsonObject& object);

} // namespace qelt::cli
