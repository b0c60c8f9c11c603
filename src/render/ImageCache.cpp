#include "render/ImageCache.h"

#include <QFileInfo>
#include <QImageReader>

namespace qelt {

std::shared_ptr<const QImage> ImageCache::get(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    const QString key = info.absoluteFilePath();
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const QMutexLocker lock(&mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->size == size && it->modified == modified) return it->image;

    ++decodes_;
    QImageReader reader(key);
    // Pictures are shown as stored, as Jw_cad does; no orientation tags applied.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    Entry e;
    e.size = size;
    e.modified = modified;
    if (!image.isNull()) {
        e.image = std::make_shared<const QImage>(
            image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    entries_.insert(key, e);
    return e.image;
}

void ImageCache::clear() {
    const QMutexLocker lock(&mutex_);
    entries_.clear();
}

int ImageCache::decodeCount() const {
    const QMutexLocker lock(&mutex_);
    return decodes_;
}

} // namespace qelt
