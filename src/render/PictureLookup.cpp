#include "render/PictureLookup.h"

#include "util/FileUtils.h"

namespace qelt {

QString FindPicture(const QString& stored, const PictureScope& scope) {
    if (stored.isEmpty()) return {};
    QString slashed = stored;
    slashed.replace(u'\\', u'/');
    const QString folder = FolderOfFile(scope.drawing);
    if (!scope.outsideAllowed) {
        // An absolute name is taken as relative to the folder, where it names nothing of
        // the host's; ".." and links are judged by where they really lead.
        if (folder.isEmpty()) return {};
        return RealFileInside(folder + slashed, folder);
    }
    for (const QString& candidate : {stored, slashed, folder + stored, folder + slashed}) {
        if (FileThere(candidate)) return candidate;
    }
    return {};
}

} // namespace qelt
