#pragma once
// One run of qelt-convert over its drawings: each is opened as the viewer opens it, its summary
// and facts printed and its pictures written, whatever happened to the drawings before it.

#include "cli/Options.h"

#include <QSet>
#include <QString>

namespace qelt {
class JwDocument;
}

namespace qelt::cli {

// Exit statuses; with several drawings the worst wins (Failure over Damaged over Success).
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 2;
inline constexpr int kDamaged = 3;

int WorseStatus(int a, int b);

class Converter {
public:
    // tempFolder: where embedded images are unpacked (ends with "/").
    Converter(const Options& options, const QString& tempFolder);

    int run();

private:
    // convert, with an allocation failure reported as the failure of that drawing alone.
    int convertGuarded(const QString& path);
    int convert(const QString& path);
    bool write(const JwDocument& doc, Format format, const QString& drawing, const QString& target);
    QString targetFor(const QString& drawing, Format format) const;

    const Options& options_;
    QString tempFolder_;
    QSet<QString> written_; // pictures of this run, so that two drawings never share one
};

// Messages on standard error: "qelt-convert: FILE: what happened".
void Report(const QString& file, const QString& message);

} // namespace qelt::cli
