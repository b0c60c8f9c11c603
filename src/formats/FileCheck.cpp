/*
 * Checks a file's first bytes against its kind's signature: the decoded start must equal the
 * signature text, and for kinds with a version the little-endian int32 at versionAt must lie
 * within the reader's range. CheckFile reads only the bytes this needs and passes them to
 * CheckFileHead, turning a read error into CannotRead.
 */
#include "formats/FileCheck.h"

#include "formats/ByteCursor.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <algorithm>

namespace qelt {
namespace {

constexpr qsizetype kVersionSize = 4;

bool Fail(FileCheckReason& why, FileCheckFailure failure) {
    why.failure = failure;
    return false;
}

// A reason with nothing found yet but the versions the reader takes.
FileCheckReason Blank(const FileSignature& sig) {
    FileCheckReason why;
    why.minVersion = sig.minVersion;
    why.maxVersion = sig.maxVersion;
    return why;
}

qsizetype HeadSize(const FileSignature& sig) {
    // Bytes the check needs: with versionAt 8, 8 + 4 = 12; without a version, the signature's
    // length.
    return sig.versionAt < 0 ? sig.text.size() : sig.versionAt + kVersionSize;
}

} // namespace

bool CheckFileHead(QByteArrayView head, const FileSignature& sig, FileCheckReason& why) {
    why = Blank(sig);
    // The signatures are single-byte text; a file shorter than its signature decodes to less.
    const QByteArrayView start = head.first(std::min(head.size(), sig.text.size()));
    // A head shorter than the signature decodes to fewer characters, so it fails here as
    // NotThisKind rather than TooShort.
    if (AnsiBytesToText(start) != sig.text) return Fail(why, FileCheckFailure::NotThisKind);
    if (sig.versionAt < 0) return true;
    if (head.size() < HeadSize(sig)) return Fail(why, FileCheckFailure::TooShort);
    // Safe to load only after the size test above guarantees all four bytes.
    why.version = LoadLittleEndian<int32_t>(head.constData() + sig.versionAt);
    if (why.version < sig.minVersion || why.version > sig.maxVersion)
        return Fail(why, FileCheckFailure::Version);
    return true;
}

bool CheckFile(const QString& path, const FileSignature& sig, FileCheckReason& why) {
    QString error;
    const QByteArray head = ReadFileBytes(path, HeadSize(sig), error);
    if (!error.isEmpty()) {
        why = Blank(sig);
        why.systemError = error;
        return Fail(why, FileCheckFailure::CannotRead);
    }
    return CheckFileHead(head, sig, why);
}

} // namespace qelt
