#include "util/FileUtils.h"

namespace qelt {

void EraDate(const QDateTime& t, QString& year, QString& era, QString& eraYear, QString& era2,
             QString& eraYear2) {
    const QDate date = t.date();
    const int y = date.year();
    const int d = y * 10000 + date.month() * 100 + date.day();
    year = QString::number(y);

    era.clear();
    eraYear.clear();
    auto set = [&](const char16_t* name, int offset) {
        era = QString::fromUtf16(name);
        eraYear = QString::number(y - offset);
    };
    if (d >= 19890108)
        set(u"平成", 1988);
    else if (d >= 19261225)
        set(u"昭和", 1925);
    else if (d > 19120729)
        set(u"大正", 1911);
    else if (d > 18681022)
        set(u"明治", 1867);

    // Only the second pair knows Reiwa: texts written before 2019 keep counting Heisei years
    // in the first.
    era2 = era;
    eraYear2 = eraYear;
    if (d > 20190500) {
        era2 = QStringLiteral("令和");
        eraYear2 = QString::number(y - 2018);
    }
}

} // namespace qelt
