#pragma once
// Why a drawing file did not pass its kind's check, in words a user or a script can act on:
// "cannot read: <the system's reason>", "not a JWW file", "unsupported version 219 (…)".

#include "model/FileCheck.h"

#include <QString>

namespace qelt::cli {

using qelt::KindName;

// The reason the file fails the check of `kind`; empty when it passes as far as can be told.
QString FileProblem(const QString& path, JwFileKind kind);

} // namespace qelt::cli
