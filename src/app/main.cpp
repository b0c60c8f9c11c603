// qelt: the viewer's window. `qelt [FILE|FOLDER]` opens a drawing on the drawing tab or makes
// a folder the current folder.

#include "Version.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt is given the program's name alone: it would take its own options ("-platform",
    // "-platformpluginpath" …) out of the arguments, so that a drawing named like one would
    // load plug-ins from wherever its name points instead of being opened.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("qelt"));
    QApplication::setApplicationVersion(QString::fromLatin1(qelt::kVersion));
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.value(0) == u"--version" || args.value(0) == u"-V") {
        std::printf("qelt %s\n", qelt::kVersion);
        return 0;
    }
    if (args.value(0) == u"--help" || args.value(0) == u"-h") {
        std::printf("Usage: qelt [--] [FILE|FOLDER]\n"
                    "Shows Jw_cad drawings (.jww .jws .jwc .jwk): FILE opens on the drawing "
                    "tab, FOLDER becomes the current folder.\n");
        return 0;
    }
    // "qelt -- FILE" opens a file whose name reads like one of the options above; any other
    // argument is a file or folder, whatever it starts with.
    if (args.value(0) == u"--") args.removeFirst();

    qelt::TForm1 window;
    window.FormShow();
    if (!args.isEmpty()) window.OpenPath(args.first());
    window.show();
    // For the smoke test that runs qelt as users do: QELT_GRAB_TO=FILE.png saves a picture of
    // the window once it shows its first finished drawing (or at once when none is opening),
    // then closes it.
    const QString grabTo = qEnvironmentVariable("QELT_GRAB_TO");
    if (!grabTo.isEmpty()) window.GrabWhenReady(grabTo);
    return app.exec();
}
