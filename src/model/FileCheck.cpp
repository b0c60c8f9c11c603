#include "model/FileCheck.h"

#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace qelt {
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

JwFileCheck CheckFile(const QString& path, JwFileKind kind) {
    using P = JwFileCheck::Problem;
    JwFileCheck r;
    if (QFileInfo(path).isDir()) {
        r.problem = P::Unreadable;
        r.SystemError = QStringLiteral("Is a directory");
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.problem = P::Unreadable;
        r.SystemError = file.errorString();
        return r;
    }
    const KindCheck* check = CheckOf(kind);
    if (!check) {
        r.problem = P::NotDrawingKind;
        return r;
    }
    const qsizetype sigSize = qsizetype(qstrlen(check->signature));
    const qsizetype headSize = check->versionAt < 0 ? sigSize : check->versionAt + 4;
    const QByteArray head = file.read(headSize);
    if (head.size() < sigSize ||
        AnsiBytesToText(QByteArrayView(head).first(sigSize)) != QLatin1String(check->signature)) {
        r.problem = P::NotKind;
        return r;
    }
    if (check->versionAt < 0) return r;
    if (head.size() < headSize) {
        r.problem = P::ShortHeader;
        return r;
    }
    r.version = qFromLittleEndian<int32_t>(head.constData() + check->versionAt);
    r.MinVersion = check->minVersion;
    r.MaxVersion = check->maxVersion;
    if (r.version < r.MinVersion || r.version > r.MaxVersion) r.problem = P::Version;
    return r;
}

} // namespace qelt
