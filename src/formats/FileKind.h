#pragma once
// Which of the four Jw_cad kinds a file is. Every kind starts with its own signature, so the
// first bytes decide, whatever the file is called: a drawing saved without its extension, or
// renamed by a mail program, is what the desktop's MIME magic says it is. The extension only
// decides when the bytes name no kind (a file too short or damaged at its very start), so that
// such a file gets its kind's message about what is wrong with it.

#include <QByteArrayView>
#include <QString>

namespace qelt {

// The file kind of a drawing (the view's JWtype).
enum class JwFileKind { None = 0, Jww = 1, Jws = 2, Jwc = 3, Jwk = 4 };

// The kind an extension names (".jww" … ".jwk", any case), None for any other. Listings of a
// folder go by this alone.
JwFileKind KindOfExtension(const QString& path);

// The kind whose signature the bytes start with; None when they start with none.
JwFileKind KindOfHead(QByteArrayView head);

// The longest signature that decides a kind: the bytes KindOfHead needs.
inline constexpr qsizetype kKindHeadSize = 13;

// The kind of the file at `path`: by its first bytes, else by its extension. Only a regular
// file is read: a pipe or a device would block or never end, and is typed by its name.
JwFileKind KindOfDrawing(const QString& path);

} // namespace qelt
