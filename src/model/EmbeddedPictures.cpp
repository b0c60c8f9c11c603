#include "model/EmbeddedPictures.h"

#include "formats/GzipFile.h"
#include "formats/JwwData.h"
#include "util/FileUtils.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>

namespace qelt {
namespace {

bool hasGzExtension(const QString& name) {
    return LowerExtension(name) == QLatin1String(".gz");
}

} // namespace

EmbeddedPictures::~EmbeddedPictures() {
    Clear();
}

void EmbeddedPictures::Hold(QByteArray fileBytes, QList<TBindImageType> images,
                            const QString& tempFolder) {
    const std::lock_guard lock(mutex_);
    clearLocked();
    const bool anyBytes = std::ranges::any_of(
        images, [](const TBindImageType& i) { return i.offset >= 0 && i.length > 0; });
    // The file is kept only for its pictures, which are then most of it (a photo dwarfs the
    // lines of a sheet). Holding it costs no copy, as the reader already had it whole; reading
    // it again when a picture is drawn could meet a file changed or gone since.
    if (anyBytes) bytes_ = std::move(fileBytes);
    images_ = std::move(images);
    tempFolder_ = tempFolder;
    indexNames();
    budget_ =
        std::min(kMaxPictureBytesPerDrawing, kPictureBytesPerFileByte * int64_t(bytes_.size()));
}

void EmbeddedPictures::Clear() {
    const std::lock_guard lock(mutex_);
    clearLocked();
}

void EmbeddedPictures::clearLocked() {
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
    folder_.clear();
    bytes_.clear();
    images_.clear();
    tempFolder_.clear();
    byName_.clear();
    unpacked_.clear();
    written_ = 0;
    budget_ = 0;
    full_ = false;
}

QString EmbeddedPictures::Folder() const {
    const std::lock_guard lock(mutex_);
    return folder_;
}

int64_t EmbeddedPictures::BytesWritten() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

int64_t EmbeddedPictures::Budget() const {
    const std::lock_guard lock(mutex_);
    return budget_;
}

QString EmbeddedPictures::PicturePath(const QString& name) {
    const QString fileName = TJwwData::BindImageFileName(name);
    if (fileName.isEmpty()) return {};
    // One lock for lookup and unpacking: frames drawn on several threads at once ask for the
    // same picture, and it must be written once, whole, before any of them reads it.
    const std::lock_guard lock(mutex_);
    if (const auto it = unpacked_.constFind(fileName); it != unpacked_.cend()) return it.value();
    const QString path = unpack(fileName);
    unpacked_.insert(fileName, path);
    return path;
}

// Which entry each file name stands for. A packed "NAME.gz" is preferred to a plain "NAME", and
// the last of equal names wins: unpacked in file order, a later file would have replaced an
// earlier one and an inflated one the plain one.
void EmbeddedPictures::indexNames() {
    QHash<QString, qsizetype> plain;
    for (qsizetype i = 0; i < images_.size(); ++i) {
        const QString stored = TJwwData::BindImageFileName(images_[i].Fname);
        if (stored.isEmpty()) continue;
        if (!hasGzExtension(stored)) {
            plain.insert(stored, i);
            continue;
        }
        const QString inflated = TJwwData::BindImageFileName(stored.chopped(3));
        if (!inflated.isEmpty()) byName_.insert(inflated, {i, true});
    }
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        if (!byName_.contains(it.key())) byName_.insert(it.key(), {it.value(), false});
}

QString EmbeddedPictures::unpack(const QString& fileName) {
    const auto found = byName_.constFind(fileName);
    if (found == byName_.cend()) return {};
    const TBindImageType& image = images_[found->index];
    if (image.offset < 0 || image.length <= 0 || image.offset + image.length > bytes_.size())
        return {};
    if (full_ || written_ >= budget_ || !makeFolder()) return {};
    const QString path = folder_ + fileName;
    const bool ok = found->packed ? writeInflated(image, path) : writeRaw(image, path);
    return ok ? path : QString();
}

bool EmbeddedPictures::makeFolder() {
    if (!folder_.isEmpty()) return true;
    if (tempFolder_.isEmpty()) return false;
    // mkdtemp makes a new folder only its owner can enter, under a name no other document,
    // window or process has.
    QByteArray pattern = QFile::encodeName(WithPathDelimiter(tempFolder_) + "doc-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) return false;
    folder_ = WithPathDelimiter(QFile::decodeName(pattern));
    return true;
}

bool EmbeddedPictures::writeRaw(const TBindImageType& image, const QString& path) {
    if (image.length > budget_ - written_) {
        full_ = true;
        return false;
    }
    QFile file(path);
    // NewOnly creates with O_EXCL, which never follows a link.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const qint64 put = file.write(bytes_.constData() + image.offset, image.length);
    written_ += std::max<qint64>(put, 0);
    if (put == image.length && file.flush()) return true;
    file.close();
    file.remove();
    return false;
}

bool EmbeddedPictures::writeInflated(const TBindImageType& image, const QString& path) {
    const int64_t left = budget_ - written_;
    const InflateResult r =
        InflateGzipBytes(QByteArrayView(bytes_).sliced(image.offset, image.length), path,
                         std::min(kMaxInflatedImageBytes, left));
    written_ += r.written;
    // Past the drawing's budget (not only the bound of one picture) no further picture is
    // written: a drawing of many bombs must not try each in turn.
    if (r.tooLarge && left <= kMaxInflatedImageBytes) full_ = true;
    return r.ok;
}

} // namespace qelt
