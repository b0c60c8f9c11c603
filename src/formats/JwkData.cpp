/*
 * Reads a JWK figure from a file or from bytes in memory. FileInBytes first empties the object and
 * sets the default identification and text types. It then reads the two header blocks and the
 * line, arc, point and text records in that order, and finally the string pool when the header
 * gives it a size. Header counts are checked against the bytes left before any array is sized. Any
 * exception ends the read with false and keeps what was already filled, and cutShort_ records
 * whether the cursor met the end of the file.
 */
#include "formats/JwkData.h"

#include "formats/JwcData.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <array>
#include <exception>

namespace qelt {

namespace {

constexpr FileSignature kSignature{u"jw_cad(c)sym........"};
// Twelve text types. DataDefaultSet fills entries 1..10, and entries 0 and 11 stay zero.
constexpr qsizetype kMojiTypeCount = 12;
// Block 2 holds, in order: line, arc, point and text counts, origin x and y, display scale, pool
// size and scale.
constexpr int kBlock2Fields = 9;
// A scale at or below this is no scale at all.
constexpr double kMinScale = 1e-14;

// Text types 1..10 of every JWK figure; sizes in 0.1 mm.
constexpr std::array<TEntJwcMojiType, 10> kDefaultMojiTypes{{
    {1, 20, 20, 0},
    {1, 25, 25, 5},
    {2, 30, 30, 5},
    {2, 40, 40, 5},
    {3, 50, 50, 10},
    {3, 60, 60, 10},
    {4, 70, 70, 10},
    {4, 80, 80, 10},
    {5, 90, 90, 10},
    {5, 100, 100, 10},
}};

} // namespace

void TJwkData::DataInit() {
    lineN = arcN = tenN = mojiN = 0;
    Enthd = TEntJwkHeader{};
    // DataInit leaves twelve zeroed types; DataFree clears even these.
    EntMjtp = QList<TEntJwcMojiType>(kMojiTypeCount);
    EntLine.clear();
    EntArc.clear();
    EntTen.clear();
    EntMoji.clear();
    MinWx = MinWy = MaxWx = MaxWy = 0;
}

void TJwkData::DataFree() {
    DataInit();
    EntMjtp.clear();
}

void TJwkData::DataDefaultSet() {
    Enthd.jwID = QStringLiteral("jw_cad(c)sym...........................");
    Enthd.comment1.clear();
    Enthd.comment2.clear();
    Enthd.org_x = Enthd.org_y = 0;
    Enthd.dispScale = 1;
    Enthd.strSpace = 0;
    Enthd.scale = 1;
    EntMjtp = QList<TEntJwcMojiType>(kMojiTypeCount);
    // Copies the ten defaults into entries 1..10, since the copy starts at begin() + 1.
    std::copy(kDefaultMojiTypes.begin(), kDefaultMojiTypes.end(), EntMjtp.begin() + 1);
}

bool TJwkData::FileCheck(const QString& FName, FileCheckReason& why) {
    return CheckFile(FName, kSignature, why);
}

bool TJwkData::FileCheckBytes(QByteArrayView head) {
    FileCheckReason why;
    return CheckFileHead(head, kSignature, why);
}

bool TJwkData::FileIn(const QString& FName) {
    // The temporary byte array lives until the end of this statement, so the view stays valid for
    // the whole read.
    return FileInBytes(QByteArrayView(ReadFileBytes(FName)));
}

bool TJwkData::FileInBytes(QByteArrayView bytes) {
    DataInit();
    // Defaults are set before reading, so a file whose header fails still carries them.
    DataDefaultSet();
    ByteCursor file(bytes);
    try {
        FileHeaderIn(file);
        ReadEntities(file);
    } catch (const std::exception&) {
        // An exception in FileHeaderIn skips its own clearing of para, so it is cleared here.
        Enthd.para.clear();
        cutShort_ = file.cutShort();
        return false;
    }
    cutShort_ = file.cutShort();
    return true;
}

void TJwkData::FileHeaderIn(ByteCursor& file) {
    TEntJwkHeader& h = Enthd;
    const QByteArrayView block1 = jwcio::ReadHeaderBlock(file);
    h.jwID = jwcio::BlockText(block1, 0, 40);
    h.comment1 = jwcio::BlockText(block1, 40, 32);
    h.comment2 = jwcio::BlockText(block1, 72, 32);

    h.para = jwcio::HeaderFields(jwcio::ReadHeaderBlock(file), kBlock2Fields);
    const auto f = [&h](int k) { return static_cast<float>(StrToFloatZero(h.para[k])); };
    h.lineCount = StrToIntZero(h.para[0]);
    h.arcCount = StrToIntZero(h.para[1]);
    h.tenCount = StrToIntZero(h.para[2]);
    h.mojiCount = StrToIntZero(h.para[3]);
    h.org_x = f(4);
    h.org_y = f(5);
    h.dispScale = f(6);
    h.strSpace = StrToIntZero(h.para[7]);
    h.scale = f(8);
    // A zero from a missing field, or any negative scale, becomes 1.
    if (h.scale <= kMinScale) h.scale = 1;
    h.para.clear();
}

void TJwkData::ReadEntities(ByteCursor& file) {
    // The header's counts are claims: no array grows past what the rest of the file could fill.
    qsizetype budget = file.remaining();
    // All four counts draw on one shared budget, in read order. For example, with 100 bytes left
    // and 10 lines claimed, four whole 22-byte records and one partial record fit, giving 5 lines
    // and leaving nothing for the arcs.
    EntLine.resize(jwcio::BoundedCount(Enthd.lineCount, budget, jwcio::kLineRecordSize));
    EntArc.resize(jwcio::BoundedCount(Enthd.arcCount, budget, jwcio::kArcRecordSize));
    EntTen.resize(jwcio::BoundedCount(Enthd.tenCount, budget, jwcio::kTenRecordSize));
    EntMoji.resize(jwcio::BoundedCount(Enthd.mojiCount, budget, jwcio::kMojiRecordSize));

    // When a claim exceeds its list, ReadRecords throws after filling the list, and the read ends
    // false.
    jwcio::ReadRecords(EntLine, Enthd.lineCount, lineN, [&] { return jwcio::ReadLine(file); });
    jwcio::ReadRecords(EntArc, Enthd.arcCount, arcN, [&] { return jwcio::ReadArc(file); });
    jwcio::ReadRecords(EntTen, Enthd.tenCount, tenN, [&] { return jwcio::ReadTen(file); });
    jwcio::ReadRecords(EntMoji, Enthd.mojiCount, mojiN,
                       [&] { return jwcio::ReadMoji(file, jwcio::MojiAddress::PoolOffset); });

    if (Enthd.strSpace > 0) {
        // The base is 0 because JWK texts store a pool offset. With no pool, the texts keep empty
        // strings.
        jwcio::AssignPoolStrings(EntMoji, jwcio::ReadPool(file, Enthd.strSpace), 0);
    }
}

} // namespace qelt
