#pragma once
// The plain-text summary of a drawing file: five lines about the file itself, then, when it
// could be opened, a block about its content in the words Jw_cad users know. The window shows
// the lines in its summary tab; the converter prints them.

#include <QString>
#include <QStringList>

namespace qelt {

class TJwwData;
class TJwsData;
class TJwcData;
class TJwkData;

// "A0" … "100m" for a paper size code of a JWW or JWC header, " - " for any other.
QString PaperSizeName(int code);

// The five file lines: path, size, date and time as the file list shows them, then "-".
QStringList FileSummaryLines(const QString& path, const QString& sizeText, const QString& dateText,
                             const QString& timeText);

// The content block of each kind; paperW and paperH are the paper the drawing was opened with.
QStringList Memo1jww(const TJwwData& jww, double paperW, double paperH);
QStringList Memo1jws(const TJwsData& jws, double paperW, double paperH);
QStringList Memo1jwc(const TJwcData& jwc, double paperW, double paperH);
QStringList Memo1jwk(const TJwkData& jwk, double paperW, double paperH);

} // namespace qelt
