#pragma once
// Texts need a GUI application for their fonts; tests that paint them make one when none exists
// yet. It lives until the process ends.

#include <QCoreApplication>
#include <QGuiApplication>

namespace qelt {

inline void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "qelt_render_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
}

} // namespace qelt
