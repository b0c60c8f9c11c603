#include "cli/FileProblem.h"

#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace qelt::cli {
namespace {

// What the readers check first: a signature at the start of the file and, for the Windows
// kinds, a version number at a fixed offset.
struct KindCheck {
    JwFileKind kind;
    const char* signature;
    qsizetype versionAt; // -1: the kind has no version number
    int32_t minVersion, maxVersion;
};

constexpr KindCheck kChecks[] = {
    {JwFileKind::Jww, "JwwData.", 8, 220, 700},
    {JwFileKind::Jws, "JwsData", 7 + 193, 230, 700},
    {JwFileKind::Jwc, "jw_cad(c)data.......", -1, 0, 0},
    {JwFileKind::Jwk, "jw_cad(c)sym........", -1, 0, 0},
};

const KindCheck* CheckOf(JwFileKind kind) {
    for (const KindCheck& c : kChecks)
        if (c.kind == kind) return &c;
    return nullptr;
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
    if (QFileInfo(path).isDir()) return QStringLiteral("cannot read: Is a directory");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read: ") + file.errorString();
    const KindCheck* check = CheckOf(kind);
    if (!check)
        return QStringLiteral("not a Jw_cad file (the name must end in .jww, .jws, .jwc or .jwk)");
    const QString notKind = QStringLiteral("not a %1 file").arg(KindName(kind));
    const qsizetype sigSize = qsizetype(qstrlen(check->signature));
    const qsizetype headSize = check->versionAt < 0 ? sigSize : check->versionAt + 4;
    const QByteArray head = file.read(headSize);
    if (head.size() < sigSize ||
        AnsiBytesToText(QByteArrayView(head).first(sigSize)) != QLatin1String(check->signature))
        return notKind;
    if (check->versionAt < 0) return {};
    if (head.size() < headSize) return notKind + QStringLiteral(" (it ends inside its header)");
    const int32_t version = qFromLittleEndian<int32_t>(head.constData() + check->versionAt);
    if (version < check->minVersion || version > check->maxVersion)
        return QStringLiteral("unsupported version %1 (%2 files of versions %3 to %4 are read)")
            .arg(version)
            .arg(KindName(kind))
            .arg(check->minVersion)
            .arg(check->maxVersion);
    return {};
}

} // namespace qelt::cli
