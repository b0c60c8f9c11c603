#pragma once
// The converter's private folder for the images embedded in drawings. It is removed when the
// program ends, whichever way: normally (destructor), or killed by a signal — the handlers
// empty and remove it before the signal takes its default course.

#include <QString>
#include <QTemporaryDir>

namespace qelt::cli {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString errorString() const { return dir_.errorString(); }
    // Ends with "/".
    QString path() const { return dir_.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
};

} // namespace qelt::cli
