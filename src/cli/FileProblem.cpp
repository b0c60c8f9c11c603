/*
 * Turns the result of CheckFile for one path and kind into a single line of text that says why the
 * file fails, or an empty string when it passes.
 */
#include "cli/FileProblem.h"

namespace qelt::cli {

QString FileProblem(const QString& path, JwFileKind kind) {
    using P = JwFileCheck::Problem;
    const JwFileCheck c = CheckFile(path, kind);
    // Built once before the switch because both NotKind and ShortHeader start with it.
    const QString notKind = QStringLiteral("not a %1 file").arg(KindName(kind));
    switch (c.problem) {
    case P::None:
        break;
    case P::Unreadable:
        return QStringLiteral("cannot read: ") + c.SystemError;
    case P::NotDrawingKind:
        return QStringLiteral("not a Jw_cad file (it starts with no Jw_cad signature, and its name "
                              "ends in none of .jww, .jws, .jwc, .jwk)");
    case P::NotKind:
        return notKind;
    case P::ShortHeader:
        return notKind + QStringLiteral(" (it ends inside its header)");
    case P::Version:
        return QStringLiteral("unsupported version %1 (%2 files of versions %3 to %4 are read)")
            .arg(c.version)
            .arg(KindName(kind))
            .arg(c.MinVersion)
            .arg(c.MaxVersion);
    }
    // Reached for None, and for any problem value the switch does not name.
    return {};
}

} // namespace qelt::cli
