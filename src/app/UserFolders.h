#pragma once
// The per-user folder of qelt ($XDG_DATA_HOME/qelt/, holding the settings file) and its
// temporary folder ("TEMP/"), below which each running qelt unpacks embedded images into a
// sub-folder of its own: two windows open at once must not delete each other's images when
// they clean up. A sub-folder is named after its process ("<pid>-<start time>", the start
// time telling a reused pid apart), made owner-only, and removed when the program ends; those
// of processes no longer running are removed at start-up.

#include <QString>

namespace qelt {

class UserFolders {
public:
    // Creates the folders (failures are ignored: image unpacking then fails in the readers)
    // and removes the sub-folders left by processes that are gone.
    UserFolders();
    // Removes this process's sub-folder, then the temporary folder when it is empty.
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    // Each ends with "/".
    const QString& UserFolder() const { return userFolder_; }
    const QString& TempFolder() const { return tempFolder_; }
    // This process's own folder below TempFolder(); empty when it could not be made.
    const QString& ProcessFolder() const { return processFolder_; }

    // The sub-folder name for process `pid`; empty when the process does not exist.
    static QString ProcessFolderName(qint64 pid);

private:
    void RemoveStaleFolders() const;

    QString userFolder_;
    QString tempFolder_;
    QString processFolder_;
};

} // namespace qelt
