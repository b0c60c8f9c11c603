#pragma once
// The converter's private temporary folder: embedded images are unpacked into its "images"
// sub-folder, and Qt keeps its runtime files in "runtime" when the session names none. It is
// removed when the program ends, whichever way: normally (destructor), or killed by a signal —
// the handlers empty and remove it before the signal takes its default course. Removal never
// follows a link: a link inside is removed itself, and what it points to stays.

#include <QString>
#include <QTemporaryDir>

namespace qelt::cli {

// Whether the entry `name` of the open folder dirfd is a folder (not a link to one), from the
// type the folder listing gave; DT_UNKNOWN, which some file systems report, asks the file
// system. Safe to call from a signal handler.
bool IsSubFolderEntry(int dirfd, const char* name, unsigned char type);

// Whether path (without a trailing "/") is a folder itself, not a link to one, owned by this
// user and writable by no one else.
bool IsPrivateFolder(const QString& path);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString errorString() const { return dir_.errorString(); }
    // Each ends with "/"; images() is made by the constructor, and is empty (no image is
    // unpacked) unless both are real folders (not links) that only this user may write to.
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString images() const {
        return imagesUsable_ ? path() + QStringLiteral("images/") : QString();
    }
    // A folder only the user may enter, for XDG_RUNTIME_DIR; empty when it cannot be made.
    QString makeRuntimeFolder() const;

private:
    QTemporaryDir dir_;
    bool imagesUsable_ = false;
};

} // namespace qelt::cli
