#pragma once
// The first test a reader makes of a file: its kind's signature at the start and, for the
// Windows kinds, a version number at a fixed offset that must lie in the range the reader
// takes. The readers' FileCheck answers yes or no; the reason it can record says why not, so
// that a message can tell a user or a script what to do.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace qelt {

enum class FileCheckFailure {
    None,        // the file passed
    CannotRead,  // it could not be opened or read; systemError says why
    NotThisKind, // it does not start with the kind's signature
    TooShort,    // it ends before its version number
    Version,     // its version lies outside minVersion … maxVersion
};

struct FileCheckReason {
    FileCheckFailure failure = FileCheckFailure::None;
    QString systemError; // for CannotRead, in the system's words: "No such file or directory"
    int32_t version = 0; // for Version: the file's
    int32_t minVersion = 0, maxVersion = 0; // the versions the reader takes (0, 0: it has none)
};

// What every file of a kind starts with.
struct FileSignature {
    QStringView text;         // the first bytes, decoded as single-byte text
    qsizetype versionAt = -1; // offset of the int32 version; -1 when the kind has none
    int32_t minVersion = 0, maxVersion = 0;
};

// Checks the first bytes of a file (as many as it has) against the signature; why records the
// reason of a failure.
bool CheckFileHead(QByteArrayView head, const FileSignature& sig, FileCheckReason& why);
// Reads as many of the file's first bytes as the check needs and checks them.
bool CheckFile(const QString& path, const FileSignature& sig, FileCheckReason& why);

} // namespace qelt
