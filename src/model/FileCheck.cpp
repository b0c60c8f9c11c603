/*
 * Checks a file against its kind's reader and turns the reader's reason into a JwFileCheck, and
 * names the kinds for messages. CheckFile dispatches through ReaderCheck by kind, then copies the
 * system error and version limits and maps the reader's failure onto a Problem. With no kind there
 * is no reader to ask: it only tries reading the file, to tell an unreadable file from one of no
 * drawing kind.
 */
#include "model/FileCheck.h"

#include "util/FileUtils.h"

namespace qelt {
namespace {

// The check of the kind's reader; false with the reason when the file fails it.
bool ReaderCheck(const QString& path, JwFileKind kind, FileCheckReason& why) {
    switch (kind) {
    case JwFileKind::Jww:
        return TJwwData::FileCheck(path, why);
    case JwFileKind::Jws:
        return TJwsData::FileCheck(path, why);
    case JwFileKind::Jwc:
        return TJwcData::FileCheck(path, why);
    case JwFileKind::Jwk:
        return TJwkData::FileCheck(path, why);
    case JwFileKind::None:
        break;
    }
    // None, and any value outside the enum, reaches here and counts as passing.
    return true;
}

} // namespace

QString KindName(JwFileKind kind) {
    switch (kind) {
    case JwFileKind::Jww:
        return QStringLiteral("JWW");
    case JwFileKind::Jws:
        return QStringLiteral("JWS");
    case JwFileKind::Jwc:
        return QStringLiteral("JWC");
    case JwFileKind::Jwk:
        return QStringLiteral("JWK");
    case JwFileKind::None:
        break;
    }
    return QStringLiteral("Jw_cad");
}

JwFileCheck CheckFile(const QString& path, JwFileKind kind) {
    using P = JwFileCheck::Problem;
    JwFileCheck r;
    if (kind == JwFileKind::None) {
        // No reader to ask; a file that cannot be read is still said to be so first.
        ReadFileBytes(path, 0, r.SystemError);
        r.problem = r.SystemError.isEmpty() ? P::NotDrawingKind : P::Unreadable;
        return r;
    }
    FileCheckReason why;
    // A pass returns r as built, with problem None.
    if (ReaderCheck(path, kind, why)) return r;
    r.SystemError = why.systemError;
    r.version = why.version;
    r.MinVersion = why.minVersion;
    r.MaxVersion = why.maxVersion;
    switch (why.failure) {
    case FileCheckFailure::CannotRead:
        r.problem = P::Unreadable;
        break;
    case FileCheckFailure::TooShort:
        r.problem = P::ShortHeader;
        break;
    case FileCheckFailure::Version:
        r.problem = P::Version;
        break;
    // A failure the reader gives no reason for counts as a wrong signature.
    case FileCheckFailure::NotThisKind:
    case FileCheckFailure::None:
        r.problem = P::NotKind;
        break;
    }
    return r;
}

} // namespace qelt
