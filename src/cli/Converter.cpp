#include "cli/Converter.h"

#include "cli/FileProblem.h"
#include "cli/Info.h"
#include "model/JwDocument.h"
#include "model/Summary.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>
#include <new>

namespace qelt::cli {
namespace {

void Print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The file's entry in its folder's listing, as the viewer's file list shows it.
TFileField ListingOf(const QFileInfo& file) {
    const QString folder = WithPathDelimiter(file.absolutePath());
    // The name as a mask finds the file at once, unless it holds wildcard characters.
    for (const QString& mask : {file.fileName(), QStringLiteral("*")})
        for (const TFileField& f : ListFiles(folder, mask))
            if (f.name == file.fileName()) return f;
    return {};
}

QStringList FileLines(const QFileInfo& file) {
    const TFileField f = ListingOf(file);
    return FileSummaryLines(file.absoluteFilePath(),
                            f.name.isEmpty() ? QString() : IntToText(f.size), f.date, f.time);
}

QStringList ContentLines(const JwDocument& doc) {
    const JwState& s = doc.State();
    switch (doc.JWtype) {
    case JwFileKind::Jww:
        return Memo1jww(doc.JWW, s.JwPaperW, s.JwPaperH);
    case JwFileKind::Jws:
        return Memo1jws(doc.JWS, s.JwPaperW, s.JwPaperH);
    case JwFileKind::Jwc:
        return Memo1jwc(doc.JWC, s.JwPaperW, s.JwPaperH);
    case JwFileKind::Jwk:
        return Memo1jwk(doc.JWK, s.JwPaperW, s.JwPaperH);
    case JwFileKind::None:
        break;
    }
    return {};
}

void PrintLines(const QStringList& lines) {
    for (const QString& line : lines)
        Print(line + QLatin1Char('\n'));
}

int Rank(int status) {
    return status == kFailure ? 2 : status == kDamaged ? 1 : 0;
}

} // namespace

void Report(const QString& file, const QString& message) {
    std::fflush(stdout);
    const QString text = QStringLiteral("qelt-convert: ") +
                         (file.isEmpty() ? QString() : file + QStringLiteral(": ")) + message +
                         QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int WorseStatus(int a, int b) {
    return Rank(a) >= Rank(b) ? a : b;
}

Converter::Converter(const Options& options, const QString& tempFolder)
    : options_(options), tempFolder_(tempFolder) {}

int Converter::run() {
    if (options_.toFolder && !QDir().mkpath(options_.output)) {
        Report(options_.output, QStringLiteral("cannot make the output folder"));
        return kFailure;
    }
    int worst = kSuccess;
    for (qsizetype i = 0; i < options_.drawings.size(); ++i) {
        if (i > 0 && options_.summary) Print(QStringLiteral("\n"));
        worst = WorseStatus(worst, convertGuarded(options_.drawings[i]));
        std::fflush(stdout);
    }
    return worst;
}

int Converter::convertGuarded(const QString& path) {
    try {
        return convert(path);
    } catch (const std::bad_alloc&) {
        // Memory ran out drawing or writing this one; the next drawing starts afresh.
        Report(path, QStringLiteral("memory ran out while converting it"));
        return kFailure;
    }
}

int Converter::convert(const QString& path) {
    const QFileInfo file(path);
    if (options_.summary) PrintLines(FileLines(file));

    JwState state;
    state.TempFolder = tempFolder_;
    state.OutsideImages = !options_.noOutsideImages;
    JwDocument doc(std::move(state));
    const JwFileKind kind = KindOfFile(path);
    if (kind == JwFileKind::None || !doc.OpenFile(path)) {
        if (doc.OutOfMemory()) {
            Report(path, QStringLiteral("too large: memory ran out while reading it"));
            return kFailure;
        }
        const QString problem = FileProblem(path, kind);
        Report(path, problem.isEmpty() ? QStringLiteral("cannot be opened") : problem);
        return kFailure;
    }
    int status = kSuccess;
    if (!doc.ReadComplete()) {
        status = kDamaged;
        Report(path, doc.ReadStopOffset() >= 0
                         ? QStringLiteral("damaged: reading stopped at byte %1 of %2; what was "
                                          "read is used")
                               .arg(doc.ReadStopOffset())
                               .arg(file.size())
                         : QStringLiteral("damaged: it ends early or does not hold what its "
                                          "header announces; what was read is used"));
    }
    if (options_.summary) PrintLines(ContentLines(doc));
    if (options_.info)
        Print(
            QString::fromUtf8(QJsonDocument(DrawingInfo(doc, file.absoluteFilePath(), file.size()))
                                  .toJson(QJsonDocument::Compact)) +
            QLatin1Char('\n'));
    for (Format format : options_.formats) {
        const QString target = targetFor(path, format);
        if (!write(doc, format, path, target)) status = kFailure;
    }
    return status;
}

QString Converter::targetFor(const QString& drawing, Format format) const {
    if (!options_.toFolder) return options_.output;
    return QDir(options_.output)
        .filePath(QFileInfo(drawing).completeBaseName() + FormatExtension(format));
}

bool Converter::write(const JwDocument& doc, Format format, const QString& drawing,
                      const QString& target) {
    QFile out;
    const bool toStdout = target == QLatin1String("-");
    if (toStdout) {
        std::fflush(stdout);
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            Report(drawing, QStringLiteral("cannot write to standard output"));
            return false;
        }
    } else {
        const QString key = QFileInfo(target).absoluteFilePath();
        if (written_.contains(key)) {
            Report(drawing, QStringLiteral("%1 was already written for another drawing of this "
                                           "run; convert the two into different folders")
                                .arg(target));
            return false;
        }
        out.setFileName(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Report(drawing, QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
            return false;
        }
        written_.insert(key);
    }
    QString error =
        WritePicture(doc, format, out, options_.png, QFileInfo(drawing).fileName(), options_.color);
    out.close();
    if (error.isEmpty() && out.error() != QFileDevice::NoError) error = out.errorString();
    if (error.isEmpty()) return true;
    Report(drawing, QStringLiteral("%1: %2").arg(
                        toStdout ? QStringLiteral("standard output") : target, error));
    if (!toStdout) out.remove();
    return false;
}

} // namespace qelt::cli
