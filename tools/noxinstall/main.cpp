// noxinstall DIR [--demo] [--items N] [--prices N] [--group NAME | --sticky]
// Lays out an installation of the suite at DIR (see Installer.h) and copies the
// programs built beside this tool into it. --items and --prices scale the demo
// data and imply --demo. --group and --sticky lay it out for several users of
// the machine (OfficeLayout.h): the group's members write the data, or each
// user writes its own files in folders open to all.
#include "platform/os/ProgramStart.h"
#include "tools/noxinstall/Installer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <malloc.h>

static int usage()
{
    std::fputs("usage: noxinstall DIR [--demo] [--items N] [--prices N] [--group NAME | --sticky]\n", stderr);
    return 2;
}

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    // The demo compresses thousands of small drawing columns; each compression
    // allocates and frees a large zlib state, and without this the heap is
    // trimmed and regrown (page faults) every time.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    noxinstall::Options options;
    options.programsFrom = QCoreApplication::applicationDirPath();
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--items") || arg == QLatin1String("--prices")) {
            bool ok = false;
            const int value = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            if (!ok || value < 0 || (arg == QLatin1String("--items") && (value < 1 || value > 9999)))
                return usage();
            (arg == QLatin1String("--items") ? options.items : options.prices) = value;
            options.demo = true;
            ++i;
        } else if (arg == QLatin1String("--group") && options.layout == noxinstall::Layout::Single) {
            if (i + 1 >= args.size())
                return usage();
            if (!noxinstall::groupId(args.at(++i), &options.group)) {
                std::fprintf(stderr, "noxinstall: no group %s\n", qPrintable(args.at(i)));
                return 2;
            }
            options.layout = noxinstall::Layout::Group;
        } else if (arg == QLatin1String("--sticky") && options.layout == noxinstall::Layout::Single) {
            options.layout = noxinstall::Layout::Sticky;
        } else if (arg.startsWith(QLatin1String("-")) || !options.dir.isEmpty()) {
            return usage();
        } else {
            options.dir = arg;
        }
    }
    if (options.dir.isEmpty())
        return usage();
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!noxinstall::install(options, &error)) {
        std::fprintf(stderr, "noxinstall: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "noxinstall: installation laid out in %s (%lld ms)\n", qPrintable(options.dir),
                 static_cast<long long>(timer.elapsed()));
    return 0;
}
