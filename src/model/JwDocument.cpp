/*
 * Opens a drawing file into a document. OpenFile picks the kind, and each OpenFile* runs the
 * matching Open* inside Guarded, which turns running out of memory into an emptied document and
 * false. Each Open* checks the file, resets readers and model through Begin, reads, and publishes
 * name, date, editing time and memo into the shared JwState. It then loads the reference file,
 * converts into JW, sets the attribute tables, and calls Finish for layers, counts, extents and
 * the optional index. The paper is set last, because figures take it from the extents Finish has
 * just computed.
 */
#include "model/JwDocument.h"

#include "model/RefFiles.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <QFileInfo>
#include <cmath>
#include <new>

namespace qelt {
namespace {

// The text for kinds that carry no editing time; it is the same text DrawTimeText gives for zero
// seconds.
const QString kNoDrawTime = QStringLiteral("0 : 00");

} // namespace

QString DrawTimeText(int64_t seconds) {
    // Hours are not taken modulo 24: 90,000 seconds give 25 hours and 0 minutes, and 5,430 seconds
    // give 1 hour and (90 % 60) 30 minutes, shown as "1 : 30".
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds / 60) % 60;
    return QString::number(hours) + QStringLiteral(" : ") +
           QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

QDateTime EvenSecondFileDate(const QString& path) {
    const QDateTime t = QFileInfo(path).lastModified();
    if (!t.isValid()) return t;
    const QTime time = t.time();
    // Clearing the lowest bit rounds an odd second down (37 becomes 36) and leaves an even one
    // alone; the milliseconds are dropped because the time is rebuilt from hour, minute and second
    // only.
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second() & ~1));
}

void SplitMemo(const QString& memo, QString& first, QString& rest) {
    const qsizetype at = memo.indexOf(QLatin1String("\r\n"));
    first = at < 0 ? memo : memo.left(at);
    // The separator is two characters long, hence the +2: "ab", CR LF, "cd" gives "ab" and "cd";
    // any later CR LF stays inside the second part.
    rest = at < 0 ? QString() : memo.mid(at + 2);
}

JwDocument::JwDocument() : JW(state_) {
    state_.EmbeddedPictures = &pictures_;
}

JwDocument::JwDocument(JwState&& state) : state_(std::move(state)), JW(state_) {
    // Set after the move so the state points at this document's own store, whatever the moved-in
    // state pointed to.
    state_.EmbeddedPictures = &pictures_;
}

JwDocument::~JwDocument() {
    JwwDataFree();
}

template <typename Open> bool JwDocument::Guarded(Open open) {
    // Cleared first so an earlier open's failure is not reported for this one; only std::bad_alloc
    // is caught, and any other exception leaves the document as far as it got.
    outOfMemory_ = false;
    try {
        return open();
    } catch (const std::bad_alloc&) {
        // A file far larger than memory: nothing half-converted is kept.
        outOfMemory_ = true;
        JWtype = JwFileKind::None;
        JwwDataFree();
        JW.DataInit();
        return false;
    }
}

bool JwDocument::OpenFileJWW(const QString& fn) {
    return Guarded([&] { return OpenJWW(fn); });
}

bool JwDocument::OpenFileJWS(const QString& fn) {
    return Guarded([&] { return OpenJWS(fn); });
}

bool JwDocument::OpenFileJWC(const QString& fn) {
    return Guarded([&] { return OpenJWC(fn); });
}

bool JwDocument::OpenFileJWK(const QString& fn) {
    return Guarded([&] { return OpenJWK(fn); });
}

void JwDocument::JwwDataFree() {
    pictures_.Clear();
    JWW.DataFree();
    JWS.DataFree();
    JWC.DataFree();
    JWK.DataFree();
}

void JwDocument::Begin(JwFileKind kind) {
    JWtype = kind;
    JwwDataFree();
    JW.DataInit();
    // Defaults for this open: JWC and JWK never set readStop_, so for them it stays -1.
    readComplete_ = true;
    readStop_ = -1;
}

void JwDocument::PublishFile(const QString& fn) {
    state_.JwFileName = fn;
    state_.JwFileDate = EvenSecondFileDate(fn);
}

void JwDocument::PublishMemo(const QString& first, const QString& rest) {
    state_.JwMemo1 = first;
    state_.JwMemo2 = rest;
    state_.JwMemo = first + rest;
}

void JwDocument::Finish() {
    JW.SetGAttLayer();
    JW.SetGAttLayerCount();
    JW.GetMinMaxZahyo();
    if (buildIndex_) JW.BuildSpatialIndex();
}

void JwDocument::PaperFromExtents() {
    // The paper spans the extents and is centred on them, and abs keeps width and height positive:
    // with min (-10, 0) and max (30, 20) it is 40 by 20, centred on (10, 10).
    state_.JwPaperW = std::abs(state_.JwMaxX - state_.JwMinX);
    state_.JwPaperH = std::abs(state_.JwMaxY - state_.JwMinY);
    state_.JwPaperCx = (state_.JwMinX + state_.JwMaxX) / 2;
    state_.JwPaperCy = (state_.JwMinY + state_.JwMaxY) / 2;
}

void JwDocument::ReadJww(const QString& fn) {
    JWW.BindImageExr = true;
    // The bytes are kept after parsing so the picture store can take them over without reading the
    // file a second time.
    QByteArray bytes = ReadFileBytes(fn);
    readComplete_ = JWW.FileInBytes(bytes) && !JWW.readCutShort();
    readStop_ = JWW.readEndOffset();
    // The embedded pictures are only noted; they are unpacked when drawn.
    if (keepPictures_) pictures_.Hold(std::move(bytes), JWW.BindImage, state_.TempFolder);
}

bool JwDocument::OpenJWW(const QString& fn) {
    if (!TJwwData::FileCheck(fn)) return false;
    Begin(JwFileKind::Jww);
    ReadJww(fn);
    PublishFile(fn);
    state_.JwDrawTime = DrawTimeText(JWW.Enthd.lnDrawTime);
    QString first, rest;
    SplitMemo(JWW.Enthd.strMemo, first, rest);
    PublishMemo(first, rest);
    state_.JwPrtScale = JWW.Enthd.dPrtBairitsu;
    state_.JwPrtOriginX = JWW.Enthd.DPPrtGenten_x;
    state_.JwPrtOriginY = JWW.Enthd.DPPrtGenten_y;
    // The reference file is loaded before the conversion, as the model's calling order requires.
    JW.RefFileOpen(GetRefFile(fn, RefFileScopeOf(state_)));
    JW.JwwToJw(JWW);
    JW.JwwFileColorSet(JWW);
    JW.JwwFileLtypeSet(JWW);
    Finish();
    // The paper is set after Finish; for JWW its size comes from the file, and its centre is the
    // origin.
    JWW.GetPaperSize(state_.JwPaperW, state_.JwPaperH);
    state_.JwPaperCx = 0;
    state_.JwPaperCy = 0;
    return true;
}

bool JwDocument::OpenJWS(const QString& fn) {
    if (!TJwsData::FileCheck(fn)) return false;
    Begin(JwFileKind::Jws);
    readComplete_ = JWS.FileIn(fn) && !JWS.readCutShort();
    readStop_ = JWS.readEndOffset();
    PublishFile(fn);
    state_.JwDrawTime = kNoDrawTime;
    PublishMemo({}, {});
    state_.JwPrtScale = 1;
    state_.JwPrtOriginX = state_.JwPrtOriginY = 0;
    JW.RefFileOpen(GetRefFile(fn, RefFileScopeOf(state_)));
    JW.JwsToJw(JWS);
    JW.JwsFileColorSet();
    JW.JwsFileLtypeSet();
    Finish();
    // Figures take their paper from the extents, which exist only once Finish has run.
    PaperFromExtents();
    return true;
}

bool JwDocument::OpenJWC(const QString& fn) {
    if (!TJwcData::FileCheck(fn)) return false;
    Begin(JwFileKind::Jwc);
    readComplete_ = JWC.FileIn(fn) && !JWC.readCutShort();
    PublishFile(fn);
    state_.JwDrawTime = DrawTimeText(JWC.Enthd.drawtime);
    PublishMemo(RemoveQuotes(JWC.Enthd.comment1), RemoveQuotes(JWC.Enthd.comment2));
    state_.JwPrtScale = 1;
    state_.JwPrtOriginX = state_.JwPrtOriginY = 0;
    JW.RefFileOpen(GetRefFile(fn, RefFileScopeOf(state_)));
    JW.JwcToJw(JWC);
    JW.JwcFileColorSet();
    JW.JwcFileLtypeSet();
    Finish();
    JWC.GetPaperSize(state_.JwPaperW, state_.JwPaperH);
    // The DOS version puts the paper's lower-left corner at the origin.
    state_.JwPaperCx = state_.JwPaperW / 2;
    state_.JwPaperCy = state_.JwPaperH / 2;
    return true;
}

bool JwDocument::OpenJWK(const QString& fn) {
    if (!TJwkData::FileCheck(fn)) return false;
    Begin(JwFileKind::Jwk);
    readComplete_ = JWK.FileIn(fn) && !JWK.readCutShort();
    PublishFile(fn);
    state_.JwDrawTime = kNoDrawTime;
    PublishMemo(RemoveQuotes(JWK.Enthd.comment1), RemoveQuotes(JWK.Enthd.comment2));
    state_.JwPrtScale = 1;
    state_.JwPrtOriginX = state_.JwPrtOriginY = 0;
    JW.RefFileOpen(GetRefFile(fn, RefFileScopeOf(state_)));
    JW.JwkToJw(JWK);
    JW.JwcFileColorSet();
    JW.JwcFileLtypeSet();
    Finish();
    PaperFromExtents();
    return true;
}

bool JwDocument::OpenFile(const QString& fn) {
    switch (KindOfDrawing(fn)) {
    case JwFileKind::Jww:
        return OpenFileJWW(fn);
    case JwFileKind::Jws:
        return OpenFileJWS(fn);
    case JwFileKind::Jwc:
        return OpenFileJWC(fn);
    case JwFileKind::Jwk:
        return OpenFileJWK(fn);
    case JwFileKind::None:
        break;
    }
    return false;
}

} // namespace qelt
