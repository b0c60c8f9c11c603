#pragma once
// Why a file fails its kind's check (signature and version), as its reader says, told as facts
// that the converter and the window each put into their own words.

#include "model/JwDocument.h"

#include <QString>

namespace qelt {

struct JwFileCheck {
    enum class Problem {
        None,           // passes as far as can be told
        Unreadable,     // the file cannot be opened; SystemError says why
        NotDrawingKind, // neither its first bytes nor its extension name one of the four kinds
        NotKind,        // the signature is not the kind's
        ShortHeader,    // the signature is right, but the file ends before the version
        Version,        // the version is outside MinVersion..MaxVersion
    };
    Problem problem = Problem::None;
    QString SystemError;
    int32_t version = 0;
    int32_t MinVersion = 0;
    int32_t MaxVersion = 0;
};

// The kind's name as users write it: "JWW", "JWS", "JWC", "JWK" ("Jw_cad" for None).
QString KindName(JwFileKind kind);

JwFileCheck CheckFile(const QString& path, JwFileKind kind);

} // namespace qelt
