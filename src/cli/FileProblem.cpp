#include "cli/FileProblem.h"

#include "util/FileUtils.h"

namespace qelt::cli {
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

QString FileProblem(const QString& path, JwFileKind kind) {
    if (kind == JwFileKind::None) {
        // No reader to ask; a file that cannot be read is still said to be so first.
        QString error;
        ReadFileBytes(path, 0, error);
        if (!error.isEmpty()) return QStringLiteral("cannot read: ") + error;
        return QStringLiteral("not a Jw_cad file (the name must end in .jww, .jws, .jwc or .jwk)");
    }
    FileCheckReason why;
    if (ReaderCheck(path, kind, why)) return {};
    const QString notKind = QStringLiteral("not a %1 file").arg(KindName(kind));
    switch (why.failure) {
    case FileCheckFailure::CannotRead:
        return QStringLiteral("cannot read: ") + why.systemError;
    case FileCheckFailure::TooShort:
        return notKind + QStringLiteral(" (it ends inside its header)");
    case FileCheckFailure::Version:
        return QStringLiteral("unsupported version %1 (%2 files of versions %3 to %4 are read)")
            .arg(why.version)
            .arg(KindName(kind))
            .arg(why.minVersion)
            .arg(why.maxVersion);
    case FileCheckFailure::NotThisKind:
    case FileCheckFailure::None:
        break;
    }
    return notKind;
}

} // namespace qelt::cli
