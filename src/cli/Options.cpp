/*
 * Turns the arguments after the program name into Options in two stages. ParseOptions reads each
 * argument once: flags set their fields at once, and the value of --format is kept as raw text.
 * Only after the loop does it decide where pictures go, since that depends on -o and the number of
 * drawings together. A thumbnail request goes through DecideThumbnail, which fixes the format and
 * size itself; every other request goes through DecideOutput. Each failure returns Command::Error
 * with a message in error.
 */
#include "cli/Options.h"

#include <QFileInfo>

namespace qelt::cli {
namespace {

// Accepts only whole numbers from 1 to most. n is written even when the text is rejected: "0" sets
// it to 0, and so does "abc", since toInt gives 0 on failure. Every caller returns Command::Error
// after a false result, so that value is never used.
bool ParseNumber(const QString& text, int& n, int most) {
    bool ok = false;
    n = text.toInt(&ok);
    return ok && n >= 1 && n <= most;
}

// --thumbnail SIZE INPUT OUTPUT: the second name is the picture unless -o gives it.
bool DecideThumbnail(Options& o, const QString& formatText, QString& error) {
    // The thumbnail fixes its own format (PNG) and size (the box), so any option that would pick a
    // format, a size or a printed output is an error here rather than being ignored.
    if (!formatText.isEmpty() || o.png.width || o.png.height || o.summary || o.info || o.texts) {
        error = QStringLiteral("--thumbnail writes one PNG: no --format, --width, --height, "
                               "--summary, --info or --texts");
        return false;
    }
    // The thumbnailer form "SIZE INPUT OUTPUT" leaves the picture's name among the drawings, so
    // the last of exactly two names becomes the output. For example, "--thumbnail 256 a.jww a.png"
    // gives drawings {a.jww} and output a.png. With -o given, two names stay drawings and fail the
    // next check.
    if (o.output.isEmpty() && o.drawings.size() == 2) o.output = o.drawings.takeLast();
    if (o.drawings.size() != 1 || o.output.isEmpty()) {
        error = QStringLiteral("--thumbnail needs one drawing and the picture's name");
        return false;
    }
    o.formats = {Format::Png};
    // With box set, the PNG fits within thumbnail × thumbnail pixels whatever the paper's aspect;
    // width and height are 0 here, as checked above.
    o.png.box = o.thumbnail;
    return true;
}

// The value of an option given as "--name value", "--name=value" or "-x value".
bool TakeValue(const QStringList& args, qsizetype& i, const QString& arg, QString& value) {
    // Only long options take an attached "=value". "-o=x" is not split, so OptionName keeps it
    // whole and it is reported as unknown.
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    if (arg.startsWith(QLatin1String("--")) && eq > 0) {
        value = arg.mid(eq + 1);
        return true;
    }
    // When the value must be the next argument and there is none, this returns false with i
    // unchanged. On success i is advanced past the value, so the main loop skips it. A value
    // starting with "-" is taken as it stands, so "-o -" names standard output.
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// Strips "=value" so that "--width=800" is matched as "--width". Short options, and long ones
// without "=", are returned whole.
QString OptionName(const QString& arg) {
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    return arg.startsWith(QLatin1String("--")) && eq > 0 ? arg.left(eq) : arg;
}

// Where and in which formats the pictures go, once all arguments are known.
bool DecideOutput(Options& o, const QString& formatText, QString& error) {
    // Names are trimmed and matched in any case. Empty items, as in "png,,svg", are skipped, and
    // repeats are dropped, keeping the first-seen order. Every name is checked, even when no -o
    // follows.
    QList<Format> listed;
    for (const QString& name : formatText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<Format> f = FormatNamed(name.trimmed());
        if (!f) {
            error = QStringLiteral("unknown format '%1' (png, svg, pdf or dxf)").arg(name);
            return false;
        }
        if (!listed.contains(*f)) listed.append(*f);
    }
    if (o.output.isEmpty()) {
        // Without -o no picture is written, so an option that only shapes pictures is an error
        // rather than silently ignored.
        if (!formatText.isEmpty() || o.png.width || o.png.height) {
            error = QStringLiteral("--format, --width and --height need -o");
            return false;
        }
        return true;
    }
    if (o.output == QLatin1String("-")) {
        // Exactly one drawing and at most one format are allowed here, since standard output takes
        // a single picture.
        if (o.drawings.size() != 1 || listed.size() > 1) {
            error = QStringLiteral("-o - writes one picture of one drawing");
            return false;
        }
        if (o.summary || o.info || o.texts) {
            error = QStringLiteral("-o - cannot be combined with --summary, --info or --texts");
            return false;
        }
        o.formats = listed.isEmpty() ? QList<Format>{Format::Png} : listed;
        return true;
    }
    // A folder is chosen by any one of four things: several drawings, several formats, a trailing
    // "/", or an existing directory. For example, "-o out" with two drawings writes into out even
    // if out does not exist yet.
    o.toFolder = o.drawings.size() > 1 || listed.size() > 1 ||
                 o.output.endsWith(QLatin1Char('/')) || QFileInfo(o.output).isDir();
    if (o.toFolder) {
        o.formats = listed.isEmpty() ? QList<Format>{Format::Png} : listed;
        return true;
    }
    // One picture: its name tells the format, or --format does for a name without one.
    const std::optional<Format> byName = FormatNamed(QFileInfo(o.output).suffix());
    // Here listed holds at most one format, because two would have chosen a folder above. So a
    // known suffix and --format must simply name the same format.
    if (byName && !listed.isEmpty() && listed.first() != *byName) {
        error = QStringLiteral("--format does not match the name '%1'").arg(o.output);
        return false;
    }
    // "-o plan" alone fails here. "-o plan -f pdf" writes a PDF named plan, with no extension
    // added.
    if (!byName && listed.isEmpty()) {
        error = QStringLiteral("cannot tell the format of '%1': name it .png, .svg, .pdf or .dxf")
                    .arg(o.output);
        return false;
    }
    // A known suffix wins; otherwise the one listed format is used.
    o.formats = {byName ? *byName : listed.first()};
    return true;
}

} // namespace

// Options and drawing names may be mixed in any order. A repeated option overwrites the earlier
// value, so the last one wins. Help and version return as soon as they are met, so arguments after
// them are never checked.
Command ParseOptions(const QStringList& args, Options& o, QString& error) {
    QString formatText;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Plain words, a lone "-" and every argument after "--" are taken as drawing names. This
        // lets a drawing named like "-x.jww" be given after "--".
        if (optionsEnd || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            o.drawings.append(arg);
            continue;
        }
        const QString name = OptionName(arg);
        QString value;
        // Compared with arg, not name, so only a bare "--" ends the options.
        if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            return Command::Help;
        } else if (name == QLatin1String("-V") || name == QLatin1String("--version")) {
            return Command::Version;
        } else if (name == QLatin1String("-s") || name == QLatin1String("--summary")) {
            o.summary = true;
        } else if (name == QLatin1String("-i") || name == QLatin1String("--info")) {
            o.info = true;
        } else if (name == QLatin1String("--no-outside-images")) {
            o.noOutsideImages = true;
        } else if (name == QLatin1String("--color")) {
            o.color = true;
        } else if (name == QLatin1String("--texts")) {
            o.texts = true;
        } else if (name.startsWith(QLatin1String("-j")) && name.size() > 2) {
            // "-j4", as make takes it.
            if (!ParseNumber(name.mid(2), o.jobs, kMaxJobs)) {
                error = QStringLiteral("-j must be a number of jobs from 1 to %1").arg(kMaxJobs);
                return Command::Error;
            }
        } else if (name == QLatin1String("-j") || name == QLatin1String("--jobs") ||
                   name == QLatin1String("--thumbnail")) {
            // Both options share one parsing path: jobs picks the target field and its upper
            // bound, kMaxJobs for jobs and kMaxPngSide for the thumbnail size.
            const bool jobs = name != QLatin1String("--thumbnail");
            if (!TakeValue(args, i, arg, value) ||
                !ParseNumber(value, jobs ? o.jobs : o.thumbnail, jobs ? kMaxJobs : kMaxPngSide)) {
                error = QStringLiteral("%1 must be a number from 1 to %2")
                            .arg(name)
                            .arg(jobs ? kMaxJobs : kMaxPngSide);
                return Command::Error;
            }
        } else if (name == QLatin1String("-o") || name == QLatin1String("--output") ||
                   name == QLatin1String("-f") || name == QLatin1String("--format") ||
                   name == QLatin1String("--width") || name == QLatin1String("--height")) {
            // An empty value such as "--output=" is refused, which keeps the rule that an empty
            // output means no pictures.
            if (!TakeValue(args, i, arg, value) || value.isEmpty()) {
                error = QStringLiteral("%1 needs a value").arg(name);
                return Command::Error;
            }
            if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
                o.output = value;
            } else if (name == QLatin1String("-f") || name == QLatin1String("--format")) {
                formatText = value;
            } else if (!ParseNumber(value,
                                    name == QLatin1String("--width") ? o.png.width : o.png.height,
                                    kMaxPngSide)) {
                error = QStringLiteral("%1 must be a number of pixels from 1 to %2")
                            .arg(name)
                            .arg(kMaxPngSide);
                return Command::Error;
            }
        } else {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return Command::Error;
        }
    }
    // Checked before the thumbnail path, so a thumbnail request always has at least the input
    // name.
    if (o.drawings.isEmpty()) {
        error = QStringLiteral("no drawing given");
        return Command::Error;
    }
    // The thumbnail returns before the "nothing to do" check, since DecideThumbnail either sets
    // output or fails.
    if (o.thumbnail) return DecideThumbnail(o, formatText, error) ? Command::Run : Command::Error;
    if (!DecideOutput(o, formatText, error)) return Command::Error;
    // At this point output is empty only when no -o was given, so this catches a command line with
    // drawings and nothing to produce.
    if (o.output.isEmpty() && !o.summary && !o.info && !o.texts) {
        error = QStringLiteral("nothing to do: give -o, --summary, --info or --texts");
        return Command::Error;
    }
    return Command::Run;
}

// The text shown for -h. Each option it lists is one that ParseOptions accepts, so an option added
// there needs its line here as well.
QString HelpText() {
    return QStringLiteral(R"(Usage: qelt-convert [OPTION]... DRAWING...
Render Jw_cad drawings (.jww, .jwc) and figures (.jws, .jwk) to PNG, SVG or PDF, and print
their summaries and facts, without a window.

PNG and SVG pictures are what the viewer shows after opening a file: the background, the
paper frame (blue, dashed) and the drawing fitted to the paper with a 5 % margin. A PDF is the
drawing as Jw_cad prints it: on white paper without the paper frame, auxiliary lines and
temporary points, in black (solids keep their colours), dashes fitted to each line, placed by
the file's print origin and print scale. Japanese text is drawn
with the IPA fonts standing in for the Windows fonts drawings name.

  -o, --output=PATH   write pictures to PATH:
                        FILE.png, FILE.svg, FILE.pdf or FILE.dxf  one drawing, format
                          by the name;
                        FOLDER (with several drawings or formats, an existing folder,
                          or a name ending in "/"; created when missing)  one picture
                          per drawing and format, named after the drawing:
                          plan.jww -> FOLDER/plan.png;
                        -  one drawing to standard output (the format by --format)
  -f, --format=LIST   png, svg, pdf or dxf, or several separated by commas (png,pdf) for a
                        folder; default png. A FILE named without one of the four
                        extensions gets the one format given here
      --width=N       PNG width in pixels (default 2000)
      --height=N      PNG height in pixels; with only one of the two given, the other
                        follows the paper's aspect (paper plus margin)
  -s, --summary       print the file summary: the five file lines (name, size, date,
                        time, "-") and the block of the file's kind, as the viewer's
                        summary tab shows them
  -i, --info          print the file's facts as JSON, one line per drawing: kind,
                        version, whether it was read completely ("complete", and
                        "stoppedAt", the byte offset where reading stopped), counts
                        read and converted, blocks, embedded images, layer groups with
                        scales and states, extents and paper
      --texts         print every text of each drawing as JSON, one line per text:
                        "file", "text" (variables filled in, as drawn), "x", "y" (the
                        text's start in drawing millimetres), "group" and "layer" (0-15),
                        "height" (paper millimetres); for searching with grep or jq
      --thumbnail=SIZE
                      write one PNG of the whole paper within SIZE x SIZE pixels to
                        OUTPUT (whatever its name): qelt-convert --thumbnail SIZE
                        DRAWING OUTPUT, as file managers call thumbnailers
  -j, --jobs=N        convert N drawings at a time (default 1); the output is the same
                        as with -j 1, in the order the drawings were given
      --color         PDF in the print colours of the drawing's colour table ("カラー
                        印刷"); by default a PDF is printed black, solids in their colours
      --no-outside-images
                      read linked images only from the drawing's own folder (and its
                        sub-folders), never from where an absolute or relative name
                        points; use it for drawings from elsewhere (thumbnails, servers)
  -h, --help          show this help and exit
  -V, --version       show the version and exit

Sizes: PNG pictures are given in pixels and carry their resolution, so they print at the
paper's size. SVG pictures show the same view in millimetres, one paper millimetre per
millimetre. PDF pages have the paper's real size: a drawing (.jww, .jwc) fills a page exactly
as large as its paper (an A3 drawing prints 1:1 on A3, things outside the paper are cut off);
a figure (.jws, .jwk) has no paper, so its page is its extent with the 5 % margin.

Embedded images are unpacked into a private temporary folder, removed when the program ends,
also when it is interrupted.

Text variables of the present ("$j" today, "$H" the hour, "$M" the minute) show the time of
converting; SOURCE_DATE_EPOCH, set to whole seconds since 1970 (UTC), fixes it instead, so
that the same drawing gives the same pictures and texts whenever it is converted.

Exit status:
  0  every drawing was converted
  2  failure: bad usage, or a drawing that could not be read (missing, not a Jw_cad file,
     unsupported version, too large for the memory) or a picture that could not be
     written; the other drawings are still converted
  3  converted, but a file is damaged: it was read only up to a point, and what was read
     is shown
With several drawings the worst status wins: 2 over 3 over 0.
Messages go to standard error as "qelt-convert: FILE: what happened".
)");
}

} // namespace qelt::cli
