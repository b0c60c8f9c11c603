#pragma once
// Reader of the DOS version's drawing files (".jwc").
//
// A JWC file is a text-coded header of four 200-byte blocks, fixed tables (temporary points,
// text types, layer-group scales and flags), then lines, arcs, texts, the texts' string pool,
// points, and the layer and layer-group names. Coordinates are converted to paper millimetres
// while reading.

#include "formats/ByteCursor.h"
#include "formats/FileCheck.h"
#include "formats/JwcTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qelt {

class TJwcData {
public:
    TJwcData() { DataInit(); }

    int32_t lineN = 0, arcN = 0, mojiN = 0, tenN = 0; // records actually read
    TEntJwcHeader Enthd;
    QList<TEntJwcVten> EntVten;       // 101 entries once read; entry 0 unused
    QList<TEntJwcMojiType> EntMjtp;   // 12 entries once read; entries 1..10 used
    QList<TEntJwcLayerGroup> EntLgrp; // 16
    QList<TEntJwcLayer> EntLay;       // 256, group × 16 + layer
    // The entity arrays hold up to the header's counts. The counts are claims of the file: an
    // array is never longer than the file could fill, and entries a short file left unread are
    // zero. Iterate over the arrays' lengths, not the header's counts.
    QList<TEntJwcLine> EntLine;
    QList<TEntJwcArc2> EntArc;
    QList<TEntJwcMoji2> EntMoji;
    QList<TEntJwcTen> EntTen;
    double MinWx = 0, MinWy = 0, MaxWx = 0, MaxWy = 0; // not filled by reading

    void DataInit();
    void DataFree() { DataInit(); }

    // True when the file starts with the JWC signature; why records the reason when not.
    static bool FileCheck(const QString& FName, FileCheckReason& why);
    static bool FileCheck(const QString& FName) {
        FileCheckReason why;
        return FileCheck(FName, why);
    }
    // The same on the file's first bytes.
    static bool FileCheckBytes(QByteArrayView head);

    // Reads the whole file. False when it cannot be opened or is damaged or short; whatever was
    // read before the fault is kept.
    bool FileIn(const QString& FName);
    // The same on the bytes of a whole file.
    bool FileInBytes(QByteArrayView bytes);
    // Whether the last read met the end of the file inside something it was reading (a record
    // cut short is zero-filled and FileIn can be true).
    bool readCutShort() const { return cutShort_; }

    // Paper width and height in mm for the header's paper size code.
    void GetPaperSize(double& px, double& py) const;

private:
    void FileHeaderIn(ByteCursor& file);
    void ReadTables(ByteCursor& file);
    void SizeEntityArrays(qsizetype budget);
    void ReadEntities(ByteCursor& file);
    void ReadNames(ByteCursor& file);
    bool cutShort_ = false;
};

// Pieces shared by the JWC and JWK readers: the text-coded header blocks and the entity records,
// which the two formats have in common.
namespace jwcio {

inline constexpr qsizetype kHeaderBlockSize = 200;
inline constexpr qsizetype kLineRecordSize = 22;
inline constexpr qsizetype kArcRecordSize = 32;
inline constexpr qsizetype kMojiRecordSize = 24;
inline constexpr qsizetype kTenRecordSize = 12;

// One header block read: up to 200 bytes; raises JwIoError when nothing is left.
QByteArrayView ReadHeaderBlock(ByteCursor& file);

// The bytes [from, from + len) of a block (fewer when the block is short), decoded up to their
// first zero byte.
QString BlockText(QByteArrayView block, qsizetype from, qsizetype len);

// The comma-separated fields of a text-coded header block, each cut at its first NUL. Fields
// the text does not reach stay "0".
QStringList HeaderFields(QByteArrayView block, int count);

// A real-mode address written as "SSSS:OOOO" in hexadecimal: segment × 16 + offset.
int32_t RealModeAddress(const QString& field);

// How many of `claimed` records of `recordSize` bytes can be stored, given that `budget` bytes
// of the file remain for them and the records after them; takes their bytes from the budget.
// A trailing partial record counts, as reading it transfers bytes.
qsizetype BoundedCount(int32_t claimed, qsizetype& budget, qsizetype recordSize);

// Entity records as stored (coordinates in file units). Each is one read: a record cut short by
// the end of the file is zero-filled, a read that finds nothing raises JwIoError.
TEntJwcLine ReadLine(ByteCursor& file);
TEntJwcArc2 ReadArc(ByteCursor& file);
TEntJwcTen ReadTen(ByteCursor& file);
// JWC texts address their string as segment:offset, JWK texts as a 16-bit pool offset.
enum class MojiAddress { SegmentOffset, PoolOffset };
TEntJwcMoji2 ReadMoji(ByteCursor& file, MojiAddress address);

// Reads the records of one kind into `list`, which was sized by BoundedCount, counting each in
// `counter`. A claim larger than the list runs into the end of the file: the format's I/O error.
template <typename Entity, typename ReadOne>
void ReadRecords(QList<Entity>& list, int32_t claimed, int32_t& counter, ReadOne readOne) {
    for (Entity& e : list) {
        e = readOne();
        ++counter;
    }
    if (claimed > list.size()) throw JwIoError(kFileIoError);
}

// Gives every text its string from the pool: the one at p − base (PoolString). Texts that
// share a start share one decoded string. Strings are not copied beyond a total of a few times
// the pool's size: a hostile file points thousands of texts into one long run at different
// starts, which would otherwise decode far more text than the file holds; texts past that
// total get empty strings. A real file decodes each string once, well within it.
void AssignPoolStrings(QList<TEntJwcMoji2>& texts, QByteArrayView pool, int64_t base);

// One read of a string pool of `size` bytes; fewer at the end of a short file, and the
// format's I/O error when nothing is left.
QByteArrayView ReadPool(ByteCursor& file, int64_t size);

// The string starting at `start` in a string pool, up to the next zero byte (or the pool's end),
// decoded and without control characters. Empty when `start` lies outside the pool.
QString PoolString(QByteArrayView pool, int64_t start);

} // namespace jwcio
} // namespace qelt
