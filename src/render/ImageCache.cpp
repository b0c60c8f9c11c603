#include "render/ImageCache.h"

#include "util/FileUtils.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qelt {

namespace {

// Pictures up to this many pixels on their longer side are always decoded whole, crops
// included: one costs at most 256 KB, and a small picture (a logo, a stamp) is then drawn from
// all its own pixels at any zoom, as it was made.
constexpr int kWholeUpTo = 256;
// Qt refuses to allocate an image above this many megabytes while decoding: a header that
// claims an absurd size is answered with an error, not with all the machine's memory.
constexpr int kAllocationLimitMb = 256;
// Failures counted beyond those named; past this the count stops growing.
constexpr int kMaxCountedFailures = 10000;
// Longest name shown for a picture that could not be shown.
constexpr int kMaxShownName = 120;

// A reader that decodes the file as the kind its extension names, or refuses it: the bytes
// never choose another decoder, so a hostile file reaches only the decoder its name promises.
std::unique_ptr<QImageReader> ReaderFor(const QString& path) {
    const QByteArray format = ImageFormatOfName(path);
    if (format.isEmpty()) return nullptr;
    auto reader = std::make_unique<QImageReader>(path, format);
    reader->setDecideFormatFromContent(false);
    reader->setAutoDetectImageFormat(false);
    // Pictures are shown as stored, as Jw_cad does; no orientation tags applied.
    reader->setAutoTransform(false);
    reader->setAllocationLimit(kAllocationLimitMb);
    return reader;
}

std::shared_ptr<const QImage> Decode(const QString& path, QSize natural, const QRect& region,
                                     QSize decoded) {
    const auto reader = ReaderFor(path);
    if (!reader) return nullptr;
    if (region != QRect(QPoint(), natural)) reader->setClipRect(region);
    if (decoded != region.size()) reader->setScaledSize(decoded);
    QImage image = reader->read();
    if (image.isNull()) return nullptr;
    // A decoder whose file holds other dimensions than its header said.
    if (image.size() != decoded)
        image = image.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // In place where the formats allow it: a picture decoded whole is not held twice.
    return std::make_shared<const QImage>(
        std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace

QByteArray ImageFormatOfName(const QString& name) {
    const QString ext = LowerExtension(name);
    if (ext == u".bmp") return "bmp";
    if (ext == u".png") return "png";
    if (ext == u".jpg" || ext == u".jpeg") return "jpeg";
    if (ext == u".gif") return "gif";
    if (ext == u".tif" || ext == u".tiff") return "tiff";
    return {};
}

ImageCache::ImageCache(qint64 budgetBytes) : budget_(std::max<qint64>(budgetBytes, 4)) {}

QSize ImageCache::DecodedSize(QSize natural, double pixels, qint64 budget) {
    const int longer = std::max(natural.width(), natural.height());
    if (natural.isEmpty()) return {};
    // The next power of two at or above what is needed, whole up to kWholeUpTo.
    double side = kWholeUpTo;
    while (side < pixels && side < longer)
        side *= 2;
    double scale = std::min(1.0, side / longer);
    const double bytes = 4.0 * natural.width() * natural.height() * scale * scale;
    if (bytes > double(budget)) scale *= std::sqrt(double(budget) / bytes);
    if (scale >= 1) return natural;
    const auto along = [scale](int n) { return std::max(1, int(std::floor(n * scale))); };
    return {along(natural.width()), along(natural.height())};
}

QString ImageCache::ShownName(const QString& name) {
    // Jw_cad stores names with either delimiter; "%temp%" marks a picture embedded in the
    // drawing, whose name follows it.
    QStringView bare(name);
    if (bare.startsWith(u"%temp%")) bare = bare.mid(6);
    const qsizetype slash = std::max(bare.lastIndexOf(u'/'), bare.lastIndexOf(u'\\'));
    QString shown;
    for (QChar c : bare.mid(slash + 1)) {
        const QChar::Category k = c.category();
        if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph)
            continue;
        shown += c;
    }
    if (shown.size() > kMaxShownName) shown = shown.left(kMaxShownName) + QStringLiteral("…");
    return shown.isEmpty() ? QStringLiteral("(no name)") : shown;
}

ImageCache::Found ImageCache::header(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    Found found{info.absoluteFilePath(), Header{FileId{info.size(), info.lastModified()}, {}}};
    {
        const QMutexLocker lock(&mutex_);
        const auto it = headers_.constFind(found.path);
        if (it != headers_.cend() && it->id == found.header.id) return {found.path, *it};
    }
    if (const auto reader = ReaderFor(found.path)) {
        const QSize size = reader->size();
        if (size.isValid() && !size.isEmpty()) found.header.size = size;
    }
    const QMutexLocker lock(&mutex_);
    ++headerReads_;
    headers_.insert(found.path, found.header);
    return found;
}

QSize ImageCache::naturalSize(const QString& path) {
    return header(path).header.size;
}

ImageCache::Picture ImageCache::get(const QString& path, const QRect& region, double pixels) {
    const Found found = header(path);
    const QSize natural = found.header.size;
    if (natural.isEmpty()) return {};
    const QRect whole(QPoint(), natural);
    // A small picture is decoded whole for a crop too: the crop's edges are then smoothed with
    // the pixels beyond them, as when the picture was drawn from all its pixels.
    const bool small = std::max(natural.width(), natural.height()) <= kWholeUpTo;
    const QRect part = region.isEmpty() || small ? whole : region.intersected(whole);
    if (part.isEmpty()) return {};
    const QSize decoded = DecodedSize(part.size(), pixels, budget_);
    const QString key = EntryKey(found.path, found.header.id, part, decoded);
    if (const auto hit = lookUp(key)) return {*hit, part};

    // Another frame may be decoding this very picture: wait for it, then look again.
    const QMutexLocker gate(&decoding_);
    if (const auto hit = lookUp(key)) return {*hit, part};
    makeRoom(4 * qint64(decoded.width()) * decoded.height());
    auto image = Decode(found.path, natural, part, decoded);
    insert(key, image);
    return {image, part};
}

QString ImageCache::EntryKey(const QString& path, const FileId& id, const QRect& region,
                             QSize decoded) {
    return QStringLiteral("%1|%2|%3|%4,%5,%6,%7|%8x%9")
        .arg(path)
        .arg(id.size)
        .arg(id.modified.toMSecsSinceEpoch())
        .arg(region.x())
        .arg(region.y())
        .arg(region.width())
        .arg(region.height())
        .arg(decoded.width())
        .arg(decoded.height());
}

std::optional<std::shared_ptr<const QImage>> ImageCache::lookUp(const QString& key) {
    const QMutexLocker lock(&mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    uses_.splice(uses_.begin(), uses_, it->use);
    return it->image;
}

void ImageCache::insert(const QString& key, std::shared_ptr<const QImage> image) {
    const QMutexLocker lock(&mutex_);
    ++decodes_;
    if (entries_.contains(key)) return;
    // A picture that failed is remembered as such, at no cost to the budget.
    const qint64 bytes = image ? image->sizeInBytes() : 0;
    uses_.push_front(key);
    entries_.insert(key, Entry{std::move(image), bytes, uses_.begin()});
    held_ += bytes;
    evictUntil(budget_, 1);
}

void ImageCache::makeRoom(qint64 bytes) {
    const QMutexLocker lock(&mutex_);
    evictUntil(budget_ - bytes, 0);
}

void ImageCache::evictUntil(qint64 held, size_t keep) {
    while (held_ > held && uses_.size() > keep) {
        const auto last = entries_.find(uses_.back());
        held_ -= last->bytes;
        entries_.erase(last);
        uses_.pop_back();
    }
}

void ImageCache::noteFailure(const QString& name) {
    const QString shown = ShownName(name);
    const QMutexLocker lock(&mutex_);
    if (failed_.contains(shown) || failed_.size() >= kMaxCountedFailures) return;
    failed_.insert(shown);
    if (failures_.size() < kMaxNamedFailures) failures_.append(shown);
}

QStringList ImageCache::failures() const {
    const QMutexLocker lock(&mutex_);
    return failures_;
}

int ImageCache::unnamedFailures() const {
    const QMutexLocker lock(&mutex_);
    return int(failed_.size() - failures_.size());
}

void ImageCache::clear() {
    const QMutexLocker lock(&mutex_);
    headers_.clear();
    entries_.clear();
    uses_.clear();
    held_ = 0;
    failures_.clear();
    failed_.clear();
}

int ImageCache::decodeCount() const {
    const QMutexLocker lock(&mutex_);
    return decodes_;
}

int ImageCache::headerReadCount() const {
    const QMutexLocker lock(&mutex_);
    return headerReads_;
}

qint64 ImageCache::bytesHeld() const {
    const QMutexLocker lock(&mutex_);
    return held_;
}

} // namespace qelt
