#pragma once
// Decoded pictures of image files, kept across redraws so that a file is decoded once, not at
// every paint. An entry is checked against the file's size and modification time at each
// look-up, so a file replaced under the same name (embedded images of the next drawing are
// unpacked into the same folder) is decoded again. Files that cannot be decoded are remembered
// as such. Whoever owns the device across redraws (the view, the converter) owns the cache and
// clears it when another drawing is opened. Frames drawn at the same time (a render job and
// the next one) may share one cache: every call is synchronised.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <memory>

namespace qelt {

class ImageCache {
public:
    // The picture of the file, or null when it is missing or cannot be decoded.
    std::shared_ptr<const QImage> get(const QString& path);
    void clear();
    // How many times a file was actually decoded.
    int decodeCount() const;

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const QImage> image;
    };
    mutable QMutex mutex_;
    QHash<QString, Entry> entries_;
    int decodes_ = 0;
};

} // namespace qelt
