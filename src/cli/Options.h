#pragma once
// The command line of qelt-convert.

#include "cli/Render.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qelt::cli {

struct Options {
    QStringList drawings;
    QString output; // empty: no pictures; "-": standard output
    // Where pictures go: one file named by `output`, or a folder with one file per drawing and
    // format.
    bool toFolder = false;
    QList<Format> formats;
    PngSize png;
    bool summary = false;
    bool info = false;
    // Linked images only from the drawing's own folder (for drawings from elsewhere).
    bool noOutsideImages = false;
    // PDF in the print colours instead of black.
    bool color = false;
    // --thumbnail SIZE: one PNG of the whole paper within SIZE × SIZE pixels, whatever the
    // output's name (the thumbnailer convention: size, input, output).
    int thumbnail = 0;
    // Drawings converted at once; the output is that of one at a time.
    int jobs = 1;
    // Every text of each drawing as one JSON object a line.
    bool texts = false;
};

inline constexpr int kMaxJobs = 256;

enum class Command { Run, Help, Version, Error };

// Parses the arguments after the program name. On Error, `error` says what is wrong.
Command ParseOptions(const QStringList& args, Options& options, QString& error);

QString HelpText();

} // namespace qelt::cli
