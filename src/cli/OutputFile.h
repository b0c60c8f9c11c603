#pragma once
// Where one picture or DXF goes. A regular file is written beside its final name, in a file no
// one else sees (Qt's QSaveFile: an unnamed file in the same folder where the system has them,
// else a fresh name made with O_EXCL), and takes the final name only once it is complete: a
// converter that fails, or is killed while writing, leaves the previous file (or none) there,
// never half a picture. Standard output ("-") and targets that are streams already (a named
// pipe, a device) are written directly.

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace qelt::cli {

class OutputFile {
public:
    explicit OutputFile(QString target);
    // An output never committed is discarded: the final name is not touched.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with errorString() when the output cannot be made.
    bool open();
    // Valid after a successful open().
    QIODevice& device();
    // Puts what was written in place (or flushes a stream); false with errorString().
    bool commit();
    QString errorString() const;
    bool isStandardOutput() const { return target_ == QLatin1String("-"); }

private:
    bool isStream() const;

    QString target_;
    bool direct_ = false; // standard output or a stream: no file to put in place
    QFile stream_;
    QSaveFile file_;
};

} // namespace qelt::cli
