#pragma once
// Opening a drawing file of any kind in one call, exactly as the viewer opens it: check, reset,
// read, publish the file's facts (name, date, editing time, memo, print scale), hold embedded
// pictures for unpacking when drawn, load the reference file, convert into the model, set up the
// attribute tables, compute the extents and set the paper. The view and the converter both open
// files through here.

#include "formats/FileKind.h"
#include "formats/JwcData.h"
#include "formats/JwkData.h"
#include "formats/JwsData.h"
#include "formats/JwwData.h"
#include "model/EmbeddedPictures.h"
#include "model/JwData.h"
#include "render/JwState.h"

#include <QDateTime>
#include <QString>

namespace qelt {

// The kind an extension names (".jww" … ".jwk", any case), None for any other: what a folder
// listing goes by. Opening goes by KindOfDrawing, which reads the file's signature first.
inline JwFileKind KindOfFile(const QString& path) {
    return KindOfExtension(path);
}

// The editing time as Jw_cad shows it: hours (not wrapped at 24), " : ", two-digit minutes.
QString DrawTimeText(int64_t seconds);

// The file's last-write time (a link's target's), with the seconds cut to an even number as a
// DOS date stamp keeps them. Invalid when the file has none.
QDateTime EvenSecondFileDate(const QString& path);

// The memo split at its first CR LF; the second part is empty when there is none.
void SplitMemo(const QString& memo, QString& first, QString& rest);

// One opened drawing with everything it owns: its facts (JwState), the model, the readers and
// its own folder of unpacked embedded images. A document is built aside — off the GUI thread,
// if need be — and only then replaces the one on screen; releasing it removes its images.
class JwDocument {
    // Before the state, which points to it, and the model, which keeps a reference to the state.
    EmbeddedPictures pictures_;
    JwState state_;

public:
    // Folders and options (UserFolder, TempFolder, OutsideImages, Now) come from `state`.
    // Opening writes no file. An embedded picture is unpacked when it is first drawn, into a
    // folder of this document's own made below state.TempFolder (which the owner creates) at
    // that moment; with no TempFolder no image file is written, read or deleted anywhere.
    JwDocument();
    explicit JwDocument(JwState&& state);
    ~JwDocument();
    JwDocument(const JwDocument&) = delete;
    JwDocument& operator=(const JwDocument&) = delete;

    TJwwData JWW;
    TJwsData JWS;
    TJwcData JWC;
    TJwkData JWK;
    TJwData JW;
    JwFileKind JWtype = JwFileKind::None;

    // Each opens `fn`: false when the file fails its kind's check, and then nothing changed.
    // Memory that runs out while reading or converting a huge file also answers false, with the
    // document emptied (OutOfMemory() tells).
    bool OpenFileJWW(const QString& fn);
    bool OpenFileJWS(const QString& fn);
    bool OpenFileJWC(const QString& fn);
    bool OpenFileJWK(const QString& fn);
    // The one of the four the file's signature names (its extension when the bytes name none);
    // false for any other file.
    bool OpenFile(const QString& fn);

    // Deletes the unpacked pictures and empties the four readers.
    void JwwDataFree();

    // Whether the reader got through the whole file; when not, where it stopped (bytes from
    // the start; -1 when the reader does not tell).
    bool ReadComplete() const { return readComplete_; }
    qint64 ReadStopOffset() const { return readStop_; }
    // Whether the last open failed because memory ran out.
    bool OutOfMemory() const { return outOfMemory_; }
    // Whether opening builds the spatial index (it does unless told otherwise): frames at a
    // close zoom and frames drawn in bands visit only what it names. A drawing that is only
    // exported (DXF, SVG, PDF, its summary) draws no such frame and is spared its memory.
    void SetSpatialIndex(bool build) { buildIndex_ = build; }
    // Whether opening keeps a drawing's embedded pictures for drawing (it does unless told
    // otherwise). A drawing only listed (its facts, summary or texts) draws none and need not
    // hold their bytes.
    void SetEmbeddedPictures(bool keep) { keepPictures_ = keep; }

    // The embedded pictures of the open drawing, unpacked on request.
    EmbeddedPictures& Pictures() { return pictures_; }
    const EmbeddedPictures& Pictures() const { return pictures_; }
    // This document's folder of unpacked pictures, ending with "/"; empty until one is unpacked.
    QString ImageFolder() const { return pictures_.Folder(); }

    const JwState& State() const { return state_; }
    // For setting folders and options before a file is opened.
    JwState& State() { return state_; }

private:
    template <typename Open> bool Guarded(Open open);
    bool OpenJWW(const QString& fn);
    // Reads the file into JWW and hands its embedded pictures to the store.
    void ReadJww(const QString& fn);
    bool OpenJWS(const QString& fn);
    bool OpenJWC(const QString& fn);
    bool OpenJWK(const QString& fn);
    // Steps every kind shares once its check has passed: reset, then the file's name and date.
    void Begin(JwFileKind kind);
    void PublishFile(const QString& fn);
    void PublishMemo(const QString& first, const QString& rest);
    // Attribute tables, extents; then the paper from the extents (figures) or as given.
    void Finish();
    void PaperFromExtents();
    bool readComplete_ = true;
    qint64 readStop_ = -1;
    bool outOfMemory_ = false;
    bool buildIndex_ = true;
    bool keepPictures_ = true;
};

} // namespace qelt
