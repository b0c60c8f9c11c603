#pragma once
// Why a drawing file did not pass its kind's check, in words a user or a script can act on:
// "cannot read: <the system's reason>", "not a JWW file", "unsupported version 219 (…)".

#include "model/JwDocument.h"

#include <QString>

namespace qelt::cli {

// The kind's name as users write it: "JWW", "JWS", "JWC", "JWK".
QString KindName(JwFileKind kind);

// The reason the file fails the check of `kind`; empty when it passes as far as can be told.
QString FileProblem(const QString& path, JwFileKind kind);

} // namespace qelt::cli
