#pragma once
// One run of qelt-convert over its drawings: each is opened as the viewer opens it, its summary
// and facts printed and its pictures written, whatever happened to the drawings before it.

#include "cli/Options.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace qelt {
class JwDocument;
class ImageCache;
class RefFileSearchCache;
} // namespace qelt

namespace qelt::cli {

// Exit statuses; with several drawings the worst wins (Failure over Damaged over Success).
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 2;
inline constexpr int kDamaged = 3;

int WorseStatus(int a, int b);

// What converting one drawing prints: kept together, so that drawings converted at once are
// printed in the order they were given, exactly as one at a time.
struct DrawingOutput {
    QByteArray out;
    QByteArray err;
    int status = 0;
};

class Converter {
public:
    // tempFolder: where embedded images are unpacked (ends with "/").
    Converter(const Options& options, const QString& tempFolder);

    int run();

private:
    // convert, with an allocation failure reported as the failure of that drawing alone.
    DrawingOutput convertGuarded(qsizetype index);
    int convert(qsizetype index, DrawingOutput& o);
    bool write(const JwDocument& doc, Format format, qsizetype index, const QString& target,
               ImageCache& images, DrawingOutput& o);
    QString targetFor(const QString& drawing, Format format) const;

    const Options& options_;
    QString tempFolder_;
    // The moment text variables such as $j (today) and $M (the minute) show, when the
    // environment fixes it; otherwise they show the time of drawing.
    std::optional<QDateTime> now_;
    // Each picture's absolute name → the first drawing (index) that writes it: two drawings of
    // the same name never share a picture, whichever is converted first.
    QHash<QString, qsizetype> owner_;
    // Drawings of one folder converted in a run share its reference-file search; the jobs that
    // convert them at once share this one object, which locks itself.
    std::shared_ptr<RefFileSearchCache> refFileSearches_;
};

// Messages on standard error: "qelt-convert: FILE: what happened".
void Report(const QString& file, const QString& message);

} // namespace qelt::cli
