#include "formats/FileKind.h"

#include "util/FileUtils.h"

#include <QFileInfo>
#include <array>

namespace qelt {
namespace {

struct KindSignature {
    QByteArrayView start;
    JwFileKind kind;
};

// The shortest starts that tell the kinds apart; the readers check the whole signature and the
// version afterwards. The two DOS kinds share "jw_cad(c)" and differ after it.
constexpr std::array<KindSignature, 4> kSignatures{{
    {"JwwData.", JwFileKind::Jww},
    {"JwsData", JwFileKind::Jws},
    {"jw_cad(c)data", JwFileKind::Jwc},
    {"jw_cad(c)sym", JwFileKind::Jwk},
}};

} // namespace

JwFileKind KindOfExtension(const QString& path) {
    const QString ext = LowerExtension(path);
    if (ext == QLatin1String(".jww")) return JwFileKind::Jww;
    if (ext == QLatin1String(".jws")) return JwFileKind::Jws;
    if (ext == QLatin1String(".jwc")) return JwFileKind::Jwc;
    if (ext == QLatin1String(".jwk")) return JwFileKind::Jwk;
    return JwFileKind::None;
}

JwFileKind KindOfHead(QByteArrayView head) {
    for (const KindSignature& s : kSignatures)
        if (head.startsWith(s.start)) return s.kind;
    return JwFileKind::None;
}

JwFileKind KindOfDrawing(const QString& path) {
    if (QFileInfo(path).isFile()) {
        const JwFileKind byBytes = KindOfHead(ReadFileBytes(path, kKindHeadSize));
        if (byBytes != JwFileKind::None) return byBytes;
    }
    return KindOfExtension(path);
}

} // namespace qelt
