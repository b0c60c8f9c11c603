#pragma once
// The pictures a JWW drawing carries inside it, unpacked into a folder of the document's own
// only when one is drawn. A drawing may embed many pictures, each of them a gzip stream that
// inflates a thousandfold; unpacking them all on opening let a small file fill the disk. Here
// a picture is written when the renderer first asks for it, once, and everything written for
// one drawing stays within a budget that grows with the drawing's size.

#include "formats/JwwTypes.h"
#include "render/JwState.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>

namespace qelt {

// What one drawing may write in unpacked pictures: this many bytes per byte of the drawing
// file, and never more than the ceiling. A photo stored as JPEG or PNG is about as large
// unpacked as packed; only a compressed bitmap grows, and a real one far less than this.
inline constexpr int64_t kPictureBytesPerFileByte = 64;
inline constexpr int64_t kMaxPictureBytesPerDrawing = int64_t(1) << 30;

class EmbeddedPictures final : public EmbeddedPictureSource {
public:
    EmbeddedPictures() = default;
    // Removes the folder and everything unpacked into it.
    ~EmbeddedPictures() override;
    EmbeddedPictures(const EmbeddedPictures&) = delete;
    EmbeddedPictures& operator=(const EmbeddedPictures&) = delete;

    // Takes the pictures of a drawing just read: the whole file's bytes and the reader's image
    // list, which says where each picture's bytes lie in them. The folder is made below
    // tempFolder when the first picture is unpacked; with no tempFolder nothing is written.
    // Whatever was unpacked for the drawing before is removed first.
    void Hold(QByteArray fileBytes, QList<TBindImageType> images, const QString& tempFolder);
    // Forgets the pictures and removes the folder.
    void Clear();

    QString PicturePath(const QString& name) override;

    // The folder pictures are unpacked into, ending with "/"; empty until one was unpacked.
    QString Folder() const;
    // Bytes written into the folder so far (raw and inflated, partial files included), and
    // the most that may be written for this drawing.
    int64_t BytesWritten() const;
    int64_t Budget() const;

private:
    // Under the lock.
    void clearLocked();
    QString unpack(const QString& fileName);
    void indexNames();
    bool makeFolder();
    bool writeRaw(const TBindImageType& image, const QString& path);
    bool writeInflated(const TBindImageType& image, const QString& path);

    mutable std::mutex mutex_;
    QByteArray bytes_;
    QList<TBindImageType> images_;
    QString tempFolder_;
    QString folder_;
    struct Entry {
        qsizetype index = 0; // in images_
        bool packed = false; // gzip, inflated when unpacked
    };
    QHash<QString, Entry> byName_;     // file name → the entry it unpacks
    QHash<QString, QString> unpacked_; // file name → path, empty when it cannot be shown
    int64_t written_ = 0;
    int64_t budget_ = 0;
    bool full_ = false; // a picture met the budget: no further one is written
};

} // namespace qelt
