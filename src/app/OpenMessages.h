#pragma once
// The one status-bar line that says why a drawing could not be opened, or that it was damaged
// and only partly read, in Japanese like the rest of the window.

#include <QString>

namespace qelt {

class JwDocument;

// Why `path` fails its kind's check; a general line when the check itself finds nothing (the
// reader gave up later, or memory ran out).
QString OpenFailureText(const QString& path);

// For a drawing that opened: empty when it was read completely, else where reading stopped.
QString DamagedText(const JwDocument& doc);

} // namespace qelt
