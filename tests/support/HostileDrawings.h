#pragma once
// A catalogue of hostile drawings, one of each way a file can try to hurt the program: counts
// the file does not keep, block trees that never end, numbers that are no numbers, images that
// try to leave their folder or inflate without end, endless texts, markup in names, cut and
// foreign bytes. The hostile suite opens and draws each one through the model, the window test
// opens each one in the window in turn; the detailed suites probe each family further.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace qelt::testing {

struct HostileDrawing {
    std::string what; // what makes it hostile, for the test's trace
    QString fileName; // saved under this name: its kind's extension
    QByteArray bytes;
    bool opens = true; // false: it fails its kind's check and must leave nothing changed
};

std::vector<HostileDrawing> HostileDrawings();

} // namespace qelt::testing
