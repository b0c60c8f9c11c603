#pragma once
// The per-user folder of qelt ($XDG_DATA_HOME/qelt/, holding the settings file) and its
// temporary folder ("TEMP/"), below which each running qelt unpacks embedded images into a
// sub-folder of its own: two windows open at once must not delete each other's images when
// they clean up. A sub-folder is named after its process, its boot and its host
// ("<pid>-<start time>-<boot id>@<host>"): the start time tells a reused pid apart, and the
// boot id and host name keep a qelt from judging the folders of another machine that shares
// the home folder, whose processes it cannot see. It is made owner-only and removed when the
// program ends; those of this host's processes no longer running are removed at start-up.
//
// Nothing is followed through a link: a temporary folder that is a link, is not the user's, or
// that others may write to is refused (no image is unpacked, nothing in it is deleted), and
// clean-up removes links themselves, never what they point to.

#include <QString>

namespace qelt {

class UserFolders {
public:
    // Creates the folders and removes the sub-folders left by processes of this host that are
    // gone. Failures leave ProcessFolder() empty and Problem() saying why.
    UserFolders();
    // Removes this process's sub-folder, then the temporary folder when it is empty.
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    // Each ends with "/".
    const QString& UserFolder() const { return userFolder_; }
    const QString& TempFolder() const { return tempFolder_; }
    // This process's own folder below TempFolder(); empty when it could not be made or the
    // temporary folder is refused.
    const QString& ProcessFolder() const { return processFolder_; }
    // Makes the temporary folder and this process's folder again when they are gone (another
    // qelt that ended removed the temporary folder while this one started, or the user did),
    // and checks them again; returns ProcessFolder(). Called before each drawing opens.
    const QString& PrepareProcessFolder();
    // Why images cannot be unpacked, for the user; empty when they can.
    const QString& Problem() const { return problem_; }

    // The sub-folder name for process `pid` of this boot and host; empty when the process does
    // not exist.
    static QString ProcessFolderName(qint64 pid);
    // Whether `name` in the temporary folder is the folder of a process of this host that no
    // longer runs: one of an earlier boot, or whose pid is not running with that start time.
    // Names of other hosts and names not made by qelt are never stale.
    static bool IsStaleFolderName(const QString& name);

private:
    void RemoveStaleFolders() const;
    void Refuse(const QString& problem);

    QString userFolder_;
    QString tempFolder_;
    QString processFolder_;
    QString problem_;
};

} // namespace qelt
