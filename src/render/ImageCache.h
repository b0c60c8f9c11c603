#pragma once
// Decoded pictures of image files, kept across redraws so that a file is not decoded at every
// paint, within a budget of bytes.
//
// A picture is decoded at the size it is drawn, not at the size it was made: a photograph of
// 5600 × 5600 pixels drawn 300 pixels wide needs 300 × 300 pixels, not 125 MB. Its natural
// size (which the drawing's aspect rule needs) comes from the file's header alone. The decoder
// is the one the file's extension names; the content never picks another one.
//
// An entry is keyed by the file (path, size and modification time, so that a file replaced
// under the same name — embedded images of the next drawing are unpacked into the same folder —
// is decoded again), the part of the picture asked for, and the decoded size. The size is
// rounded up to a power of two on its longer side, so that zooming in a few steps does not
// decode the picture again for a few pixels. The least recently used entries leave first when
// the budget is full; a picture that alone would not fit is decoded smaller until it does.
//
// Pictures that could not be shown are named, so that the user can be told which ones are
// missing. Whoever owns the device across redraws (the view, the converter) owns the cache and
// clears it when another drawing is opened. Frames drawn at the same time (a render job's
// bands, the next job) share one cache: every call is synchronised, and one picture is decoded
// at a time, outside the lock that look-ups take.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <optional>

namespace qelt {

// The Qt image format of the picture kind the name's extension gives (bmp, png, jpeg, gif,
// tiff), or empty for any other name: the only kinds a drawing's pictures are read as.
QByteArray ImageFormatOfName(const QString& name);

class ImageCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = qint64(256) << 20;
    // Names kept of the pictures that could not be shown; more are only counted.
    static constexpr int kMaxNamedFailures = 100;

    explicit ImageCache(qint64 budgetBytes = kDefaultBudgetBytes);

    // The picture's size in pixels as its header states it; empty when the file is missing, of
    // no known kind, or its header cannot be read.
    QSize naturalSize(const QString& path);

    // Part of a picture, decoded.
    struct Picture {
        std::shared_ptr<const QImage> image; // null when it cannot be decoded
        QRect region;                        // the part of the natural picture it holds
    };
    // The region (natural pixels; clipped to the picture, an empty one meaning the whole of it;
    // the whole of a picture of up to 256 pixels) decoded with about pixels device pixels
    // across its longer side: never more than the region has, never so many that it would not
    // fit in the budget.
    Picture get(const QString& path, const QRect& region, double pixels);

    // Names a picture that could not be shown: its file name, without folders or control
    // characters.
    void noteFailure(const QString& name);
    // The pictures named so far, in the order they failed, and how many were left unnamed.
    QStringList failures() const;
    int unnamedFailures() const;

    void clear();
    // How many times a file was decoded, and how many times a header was read.
    int decodeCount() const;
    int headerReadCount() const;
    // Bytes of pixels held.
    qint64 bytesHeld() const;
    qint64 budget() const { return budget_; }

    // The pixel size a region of size natural is decoded at for pixels device pixels across its
    // longer side, within budget bytes.
    static QSize DecodedSize(QSize natural, double pixels, qint64 budget);
    // The name shown for a picture that could not be shown.
    static QString ShownName(const QString& name);

private:
    struct FileId {
        qint64 size = -1;
        QDateTime modified;
        friend bool operator==(const FileId&, const FileId&) = default;
    };
    struct Header {
        FileId id;
        QSize size; // empty: unreadable
    };
    // The file's absolute path, identity and natural size, with one look at the file.
    struct Found {
        QString path;
        Header header;
    };
    Found header(const QString& path);
    struct Entry {
        std::shared_ptr<const QImage> image;
        qint64 bytes = 0;
        std::list<QString>::iterator use; // its place in uses_
    };
    static QString EntryKey(const QString& path, const FileId& id, const QRect& region,
                            QSize decoded);
    // The entry's picture (null for a picture that failed), or nothing when there is no entry.
    std::optional<std::shared_ptr<const QImage>> lookUp(const QString& key);
    void insert(const QString& key, std::shared_ptr<const QImage> image);
    // Before a decode of this many bytes: the least recently used leave until it fits, so that
    // the pictures held and the one being decoded stay within the budget together.
    void makeRoom(qint64 bytes);
    // Under the lock: the least recently used leave until at most held bytes are held, keeping
    // at least keep entries.
    void evictUntil(qint64 held, size_t keep);

    const qint64 budget_;
    mutable QMutex mutex_;
    QMutex decoding_; // one decode at a time: a full-size decode may need the picture's bytes
    QHash<QString, Header> headers_;
    QHash<QString, Entry> entries_;
    std::list<QString> uses_; // keys of entries_, most recently used first
    qint64 held_ = 0;
    QStringList failures_;
    QSet<QString> failed_;
    int unnamed_ = 0;
    int decodes_ = 0;
    int headerReads_ = 0;
};

} // namespace qelt
