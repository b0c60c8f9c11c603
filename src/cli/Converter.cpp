#include "cli/Converter.h"

#include "cli/FileProblem.h"
#include "cli/Info.h"
#include "cli/OutputFile.h"
#include "model/JwConvertParts.h"
#include "model/JwDocument.h"
#include "model/RefFiles.h"
#include "model/Summary.h"
#include "render/ImageCache.h"
#include "render/TextVars.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace qelt::cli {
namespace {

void Write(const QByteArray& bytes, FILE* stream) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// A line of plain text as it may go to a terminal: the control characters a drawing's strings
// or a file's name may hold (C0, DEL and C1, which terminals obey as line breaks and escape
// sequences) become U+FFFD, the replacement character. Replaced rather than dropped, so that a
// reader sees that something was there and the rest of the line keeps its place.
QString Printable(QString line) {
    for (QChar& c : line)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QChar::ReplacementCharacter;
    return line;
}

QString ReportText(const QString& file, const QString& message) {
    return QStringLiteral("qelt-convert: ") +
           (file.isEmpty() ? QString() : Printable(file) + QStringLiteral(": ")) + message +
           QLatin1Char('\n');
}

void Note(DrawingOutput& o, const QString& file, const QString& message) {
    o.err += ReportText(file, message).toUtf8();
}

// One line for each picture of the drawing that could not be shown.
void NoteMissingPictures(DrawingOutput& o, const QString& drawing, const ImageCache& images) {
    for (const QString& name : images.failures())
        Note(o, drawing, QStringLiteral("picture not shown: ") + name);
    if (const int more = images.unnamedFailures(); more > 0)
        Note(o, drawing, QStringLiteral("%1 more pictures not shown").arg(more));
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

void PrintLines(DrawingOutput& o, const QStringList& lines) {
    for (const QString& line : lines)
        o.out += (Printable(line) + QLatin1Char('\n')).toUtf8();
}

// Every text of the drawing (not image texts), in draw order, as one JSON line each: the string
// as it is drawn (variables and substitutions filled in), where it starts, its layer and height.
void PrintTexts(DrawingOutput& o, const JwDocument& doc, const QString& file) {
    const TJwData& jw = doc.JW;
    for (const TEntJwNo& n : jw.EntNo) {
        if (n.EntType != JwEntKind::Moji) continue;
        const TEntJwwMoji& e = jw.EntMoji[n.EntNo];
        if (IsImageText(e.str)) continue;
        const MojiArgs a = MojiArgsOf(e);
        const PreparedText p =
            PrepareText(e.str, a.w, e.dKankaku, doc.State(), jw.GroupScale(e.att.nGLayer));
        const QJsonObject line{{QStringLiteral("file"), file},
                               {QStringLiteral("text"), p.text},
                               {QStringLiteral("x"), e.start_x},
                               {QStringLiteral("y"), e.start_y},
                               {QStringLiteral("group"), int(e.att.nGLayer)},
                               {QStringLiteral("layer"), int(e.att.nLayer)},
                               {QStringLiteral("height"), a.h}};
        o.out += JsonLine(line);
    }
}

int Rank(int status) {
    return status == kFailure ? 2 : status == kDamaged ? 1 : 0;
}

// SOURCE_DATE_EPOCH, seconds since 1970 in UTC, is how builds ask tools for output that does not
// depend on when they run: it fixes "now" for the drawings' text variables. Ignored unless a
// whole number from 1970 to the year 9999.
std::optional<QDateTime> FixedNow() {
    bool ok = false;
    const qint64 secs = qEnvironmentVariable("SOURCE_DATE_EPOCH").trimmed().toLongLong(&ok);
    constexpr qint64 kLast = 253402300799; // 9999-12-31 23:59:59
    if (!ok || secs < 0 || secs > kLast) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(secs);
}

} // namespace

void Report(const QString& file, const QString& message) {
    std::fflush(stdout);
    Write(ReportText(file, message).toUtf8(), stderr);
}

int WorseStatus(int a, int b) {
    return Rank(a) >= Rank(b) ? a : b;
}

Converter::Converter(const Options& options, const QString& tempFolder)
    : options_(options), tempFolder_(tempFolder), now_(FixedNow()),
      refFileSearches_(std::make_shared<RefFileSearchCache>()) {}

int Converter::run() {
    if (options_.toFolder && !QDir().mkpath(options_.output)) {
        Report(options_.output, QStringLiteral("cannot make the output folder"));
        return kFailure;
    }
    const QStringList& drawings = options_.drawings;
    for (qsizetype i = drawings.size() - 1; i >= 0; --i) // the first drawing owns the name
        for (Format format : options_.formats)
            owner_[QFileInfo(targetFor(drawings[i], format)).absoluteFilePath()] = i;

    int worst = kSuccess;
    const auto print = [&](qsizetype i, const DrawingOutput& o) {
        if (i > 0 && options_.summary) Write("\n", stdout);
        Write(o.out, stdout);
        std::fflush(stdout);
        Write(o.err, stderr);
        worst = WorseStatus(worst, o.status);
    };
    const int workers = int(std::min<qsizetype>(options_.jobs, drawings.size()));
    if (workers <= 1) {
        for (qsizetype i = 0; i < drawings.size(); ++i)
            print(i, convertGuarded(i));
        return worst;
    }
    // The workers take the drawings in order; each result is printed as soon as it and those
    // before it are done.
    std::vector<DrawingOutput> results(size_t(drawings.size()));
    std::vector<char> done(results.size(), 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i; (i = next++) < drawings.size();) {
            DrawingOutput o = convertGuarded(i);
            const std::lock_guard lock(mutex);
            results[size_t(i)] = std::move(o);
            done[size_t(i)] = 1;
            finished.notify_all();
        }
    };
    std::vector<std::jthread> threads;
    for (int t = 0; t < workers; ++t)
        threads.emplace_back(work);
    for (size_t i = 0; i < results.size(); ++i) {
        DrawingOutput o;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return done[i] != 0; });
            o = std::move(results[i]);
        }
        print(qsizetype(i), o);
    }
    return worst;
}

DrawingOutput Converter::convertGuarded(qsizetype index) {
    DrawingOutput o;
    try {
        o.status = convert(index, o);
    } catch (const std::bad_alloc&) {
        // Memory ran out drawing or writing this one; the next drawing starts afresh.
        Note(o, options_.drawings[index], QStringLiteral("memory ran out while converting it"));
        o.status = kFailure;
    } catch (const std::exception& e) {
        Note(o, options_.drawings[index],
             QStringLiteral("stopped: ") + QString::fromLocal8Bit(e.what()));
        o.status = kFailure;
    }
    return o;
}

int Converter::convert(qsizetype index, DrawingOutput& o) {
    const QString& path = options_.drawings[index];
    const QFileInfo file(path);
    if (options_.summary) PrintLines(o, FileLines(file));

    JwState state;
    state.TempFolder = tempFolder_;
    state.OutsideImages = !options_.noOutsideImages;
    state.SearchRefFiles = options_.thumbnail == 0;
    state.RefFileSearches = refFileSearches_;
    if (now_) state.Now = [now = *now_] { return now; };
    JwDocument doc(std::move(state));
    // Only a PNG is drawn in bands, which the spatial index splits.
    doc.SetSpatialIndex(std::ranges::find(options_.formats, Format::Png) != options_.formats.end());
    // Listing a drawing (--info, --summary, --texts) draws no picture: none is held for it.
    doc.SetEmbeddedPictures(!options_.formats.isEmpty());
    const JwFileKind kind = KindOfDrawing(path);
    if (kind == JwFileKind::None || !doc.OpenFile(path)) {
        if (doc.OutOfMemory()) {
            Note(o, path, QStringLiteral("too large: memory ran out while reading it"));
            return kFailure;
        }
        const QString problem = FileProblem(path, kind);
        Note(o, path, problem.isEmpty() ? QStringLiteral("cannot be opened") : problem);
        return kFailure;
    }
    int status = kSuccess;
    if (!doc.ReadComplete()) {
        status = kDamaged;
        Note(o, path,
             doc.ReadStopOffset() >= 0
                 ? QStringLiteral("damaged: reading stopped at byte %1 of %2; what was "
                                  "read is used")
                       .arg(doc.ReadStopOffset())
                       .arg(file.size())
                 : QStringLiteral("damaged: it ends early or does not hold what its "
                                  "header announces; what was read is used"));
    }
    if (options_.summary) PrintLines(o, ContentLines(doc));
    if (options_.info) o.out += JsonLine(DrawingInfo(doc, file.absoluteFilePath(), file.size()));
    if (options_.texts) PrintTexts(o, doc, path);
    ImageCache images; // one drawing's pictures, shared by its formats
    for (Format format : options_.formats) {
        const QString target = targetFor(path, format);
        if (!write(doc, format, index, target, images, o)) status = kFailure;
    }
    NoteMissingPictures(o, path, images);
    return status;
}

QString Converter::targetFor(const QString& drawing, Format format) const {
    if (!options_.toFolder) return options_.output;
    return QDir(options_.output)
        .filePath(QFileInfo(drawing).completeBaseName() + FormatExtension(format));
}

bool Converter::write(const JwDocument& doc, Format format, qsizetype index, const QString& target,
                      ImageCache& images, DrawingOutput& o) {
    const QString& drawing = options_.drawings[index];
    OutputFile out(target);
    const bool toStdout = out.isStandardOutput();
    if (!toStdout && owner_.value(QFileInfo(target).absoluteFilePath(), index) != index) {
        Note(o, drawing,
             QStringLiteral("%1 was already written for another drawing of this run; "
                            "convert the two into different folders")
                 .arg(target));
        return false;
    }
    if (!out.open()) {
        Note(o, drawing,
             toStdout ? QStringLiteral("cannot write to standard output")
                      : QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        return false;
    }
    QString error = WritePicture(doc, format, out.device(), options_.png,
                                 QFileInfo(drawing).fileName(), options_.color, &images);
    // Only a complete picture takes the target's name; a failed one is discarded.
    if (error.isEmpty() && !out.commit()) error = out.errorString();
    if (error.isEmpty()) return true;
    Note(
        o, drawing,
        QStringLiteral("%1: %2").arg(toStdout ? QStringLiteral("standard output") : target, error));
    return false;
}

} // namespace qelt::cli
