#pragma once
// The facts of an open drawing as one JSON object, for scripts: kind and version, whether the
// file was read completely (and where reading stopped), the counts the reader found and those
// of the model after conversion, block definitions and tree, embedded images, layer groups and
// layers with their scales, states and entity counts, extents and paper.

#include "model/JwDocument.h"

#include <QJsonObject>
#include <QString>

namespace qelt::cli {

QJsonObject DrawingInfo(const JwDocument& doc, const QString& path, qint64 fileSize);

} // namespace qelt::cli
