/*
 * Turns a failed or partial open into a single status line. OpenFailureText checks the file again
 * as the kind its extension gives and picks a message for the problem CheckFile reports;
 * DamagedText asks the document whether its read completed and where it stopped.
 */
#include "app/OpenMessages.h"

#include "model/FileCheck.h"
#include "util/FileUtils.h"

namespace qelt {

QString OpenFailureText(const QString& path) {
    using P = JwFileCheck::Problem;
    const JwFileKind kind = KindOfDrawing(path);
    const JwFileCheck c = CheckFile(path, kind);
    const QString name = FileNameOnly(path);
    switch (c.problem) {
    case P::Unreadable:
        return QStringLiteral("%1 を読めません（%2）").arg(name, c.SystemError);
    case P::NotDrawingKind:
        return QStringLiteral(
                   "%1 は Jw_cad のファイルではありません（.jww .jws .jwc .jwk を開けます）")
            .arg(name);
    // Both problems get the same message, naming the kind the extension promised.
    case P::NotKind:
    case P::ShortHeader:
        return QStringLiteral("%1 は %2 のファイルではありません").arg(name, KindName(kind));
    case P::Version:
        // The five arguments fill %1 to %5 in order: name, the file's version, the kind and the
        // readable range.
        return QStringLiteral("%1 はバージョン %2 です：%3 はバージョン %4～%5 を開けます")
            .arg(name)
            .arg(c.version)
            .arg(KindName(kind))
            .arg(c.MinVersion)
            .arg(c.MaxVersion);
    case P::None:
        break;
    }
    return QStringLiteral("%1 を開けませんでした").arg(name);
}

QString DamagedText(const JwDocument& doc) {
    if (doc.ReadComplete()) return {};
    const QString name = FileNameOnly(doc.State().JwFileName);
    // A negative offset gives no byte count, only that part was read.
    if (doc.ReadStopOffset() < 0)
        return QStringLiteral("%1 は壊れています：読めたところまでを表示しています").arg(name);
    return QStringLiteral("%1 は壊れています：先頭から %2 バイトまでを読んで表示しています")
        .arg(name)
        .arg(doc.ReadStopOffset());
}

} // namespace qelt
