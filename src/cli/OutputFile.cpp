/*
 * open picks the route. Standard output, or an existing target that is neither a regular file nor
 * a folder, is written directly; any other target goes through QSaveFile. open records the choice
 * in direct_, and device, commit and errorString follow it, so open must come first.
 */
#include "cli/OutputFile.h"

#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

namespace qelt::cli {

OutputFile::OutputFile(QString target) : target_(std::move(target)) {}

// QSaveFile discards what was not committed.
OutputFile::~OutputFile() = default;

bool OutputFile::isStream() const {
    // Followed through links: "-o /dev/stdout" names a stream too.
    struct stat st {};
    // A target that does not exist fails stat and so goes to QSaveFile, which creates it.
    return ::stat(QFile::encodeName(target_).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

bool OutputFile::open() {
    if (isStandardOutput()) {
        direct_ = true;
        // Flushing first makes bytes already buffered by stdio come before the picture written
        // through the same descriptor.
        std::fflush(stdout);
        return stream_.open(stdout, QIODevice::WriteOnly);
    }
    if (isStream()) {
        direct_ = true;
        stream_.setFileName(target_);
        return stream_.open(QIODevice::WriteOnly);
    }
    file_.setFileName(target_);
    return file_.open(QIODevice::WriteOnly);
}

QIODevice& OutputFile::device() {
    if (direct_) return stream_;
    return file_;
}

bool OutputFile::commit() {
    if (!direct_) return file_.commit();
    stream_.close();
    return stream_.error() == QFileDevice::NoError;
}

QString OutputFile::errorString() const {
    return direct_ ? stream_.errorString() : file_.errorString();
}

} // namespace qelt::cli
