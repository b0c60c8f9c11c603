#pragma once
// Decoded pictures of image files, kept across redraws so that a file is decoded once, not at
// every paint. An entry is checked against the file's size and modification time at each
// look-up, so a file replaced under the same name (embedded images of the next drawing are
// unpacked into the same folder) is decoded again. Files that cannot be decoded are remembered
// as such. Whoever owns the device across redraws (the view, the converter) owns the cache and
// clears it when another drawing is opened.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

namespace qelt {

class ImageCache {
public:
    // The picture of the file, or null when it is missing or cannot be decoded.
    std::shared_ptr<const QImage> get(const QString& path);
    void clear() { entries_.clear(); }
    // How many times a file was actually decoded.
    int decodeCount() const { return decodes_; }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const QImage> image;
    };
    QHash<QString, Entry> entries_;
    int decodes_ = 0;
};

} // namespace qelt
