#include "formats/JwsData.h"

#include "formats/ByteCursor.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

namespace qelt {
namespace {

constexpr qsizetype kSignatureSize = 7;
// Between the signature and the version: 193 bytes Jw_cad leaves unused.
constexpr qsizetype kUnusedSize = 193;
constexpr FileSignature kSignature{u"JwsData", kSignatureSize + kUnusedSize, 230, 700};
constexpr int kGroups = 16;

bool versionAccepted(int32_t v) {
    return v >= kSignature.minVersion && v <= kSignature.maxVersion;
}

} // namespace

TJwsData::TJwsData() {
    DataInit();
}

TJwsData::~TJwsData() {
    DataFree();
}

void TJwsData::DataInit() {
    Enthd = TEntJwsHeader{};
    EntLgrp.clear();
    EntMoj.clear();
    ClearEntities();
    BindImageInit();
    MojiEncode = false;
    readEnd_ = 0;
    skippedTags_ = 0;
}

void TJwsData::DataFree() {
    DataInit();
}

void TJwsData::BindImageInit() {
    BindImage.clear();
    BindImageN = 0;
}

bool TJwsData::FileCheck(const QString& FName, FileCheckReason& why) {
    return CheckFile(FName, kSignature, why);
}

// A file that cannot be read gives no bytes, which fail the header like a short file.
bool TJwsData::FileHeaderIn(const QString& FName) {
    return FileHeaderInBytes(ReadFileBytes(FName));
}

bool TJwsData::FileIn(const QString& FName) {
    return FileInBytes(ReadFileBytes(FName));
}

bool TJwsData::FileHeaderInBytes(QByteArrayView bytes) {
    DataInit();
    ByteCursor in(bytes);
    const bool ok = ReadHeader(in);
    readEnd_ = in.pos();
    return ok;
}

bool TJwsData::FileInBytes(QByteArrayView bytes) {
    DataInit();
    ByteCursor in(bytes);
    if (!ReadHeader(in)) {
        readEnd_ = in.pos();
        cutShort_ = in.cutShort();
        return false;
    }
    // Strings lose their control characters as a drawing's do: no text or block name of a
    // figure carries a line break or an escape sequence on to what shows or exports it. There is
    // no image list after the block definitions, whatever the version.
    const JwStreamResult r = ReadEntityStream(in, Enthd.jwVer, JwStringMode::Clean, MojiEncode,
                                              *this, Enthd.n1, Enthd.n2);
    readEnd_ = r.endOffset;
    skippedTags_ = r.skippedTags;
    cutShort_ = in.cutShort();
    return r.complete;
}

bool TJwsData::ReadHeader(ByteCursor& in) {
    EntLgrp = QList<TEntJwwLayerGroup>(kGroups);
    TEntJwsHeader& h = Enthd;
    try {
        h.jwID = AnsiBytesToText(in.take(kSignatureSize));
        if (h.jwID != kSignature.text) throw JwIoError("JWS-Header Error");
        in.skip(kUnusedSize);
        in.read(h.jwVer);
        if (!versionAccepted(h.jwVer)) throw JwIoError("JWS-Version Error");
        in.read(h.BasePoint_x);
        in.read(h.BasePoint_y);
        // A figure stores only the scales of its layer groups; they are shown, not protected,
        // write layer 0, without names.
        for (TEntJwwLayerGroup& g : EntLgrp) {
            in.read(g.adScale);
            g.anGLay = 2;
            g.anWriteLay = 0;
            g.anGLayProtect = 0;
            g.aStrGLayName.clear();
        }
        for (int32_t* v : {&h.dmy01, &h.dmy02, &h.dmy03, &h.dmy04, &h.dmy05, &h.dmy06})
            in.read(*v);
        for (double* v :
             {&h.dmy11, &h.dmy12, &h.dmy13, &h.dmy14, &h.dmy15, &h.dmy16, &h.Mx1, &h.My1, &h.Mx2})
            in.read(*v);
        in.readChecked(h.My2);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace qelt
