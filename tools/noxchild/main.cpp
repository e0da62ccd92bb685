// noxchild: the smallest child program, used by the hand-over tests to play
// the child's side across a real process boundary. It registers with its
// parent as the suite's programs do, reads the values it is asked for from
// the hand-over file, reports what it saw, and ends in one of several ways.
//
// Configured through the environment (so its command line stays free for the
// tests of argument passing):
//   NOXCHILD_OUT   file to append the report to: one "name=value" line each
//                  for every argument, the parent it registered with and every
//                  value read, then "end" (per job)
//   NOXCHILD_READ  values to read: "Section:kind:Key" items separated by ";"
//   NOXCHILD_MODE  done (default: ends through the usual unload path),
//                  silent (ends without signalling), quick (sets the done
//                  event and ends at once), persistent (sleeps after each job
//                  until recalled, ends when its parent ends), crash (ends
//                  through the usual unload path, then dies by SIGSEGV as a
//                  program whose statics crash at exit does), fail (ends
//                  through the usual unload path, then exits with status 1
//                  as a program whose job failed does)
#include "framework/data/DataLayerLink.h"
#include "framework/Handover.h"
#include "platform/os/NamedEvent.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramStart.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace {

void report(const QStringList &lines)
{
    QFile out(qEnvironmentVariable("NOXCHILD_OUT"));
    if (out.fileName().isEmpty() || !out.open(QIODevice::Append))
        return;
    out.write((lines.join('\n') + '\n').toUtf8());
}

QStringList readValues()
{
    QStringList lines;
    const QStringList items = qEnvironmentVariable("NOXCHILD_READ").split(';', Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList parts = item.split(':');
        if (parts.size() != 3)
            continue;
        lines << parts[2] + '=' + framework::ph_ReadProcValue(parts[1].toInt(), parts[0], parts[2], QString());
    }
    return lines;
}

qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    // Qt would take options such as "-style" out of the arguments we report.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The suite's start-up takes the parent's temporary folder the same way.
    framework::CheminTmp = qEnvironmentVariable("GtCheminTmp");
    const QString mode = qEnvironmentVariable("NOXCHILD_MODE", QStringLiteral("done"));

    QStringList lines;
    for (int i = 1; i < argc; ++i)
        lines << QStringLiteral("arg=") + QString::fromLocal8Bit(argv[i]);

    QWidget form;
    form.setWindowTitle(QStringLiteral("noxchild"));
    form.resize(200, 100);
    form.show();
    framework::ph_RegisterAsChild(&form, false);
    lines << QStringLiteral("parent=%1").arg(framework::ProcessusParent);
    if (mode != QLatin1String("quick"))
        framework::ph_AnnounceChild(&form);
    lines << readValues() << QStringLiteral("end");
    report(lines);

    if (mode == QLatin1String("silent")) {
        report({QStringLiteral("exit=%1").arg(monotonicMs())});
        return 0;
    }
    if (mode == QLatin1String("quick")) {
        // Set the event and leave before the parent has even looked at it.
        const QString name =
            QStringLiteral("EventDone_%1_%2").arg(framework::FenetreParent).arg(framework::ProcessusParent);
        if (auto done = platform::NamedEvent::open(QStringLiteral("NOX"), name))
            done->set();
        _exit(0);
    }
    if (mode == QLatin1String("persistent")) {
        for (;;) {
            bool recalled = false;
            framework::ph_WaitForRecall(&form, recalled);
            if (!recalled)
                return 0;
            report(readValues() << QStringLiteral("end"));
        }
    }
    platform::processPendingEvents(101);
    framework::ph_ChildTerminate(&form);
    if (mode == QLatin1String("crash"))
        ::raise(SIGSEGV);
    return mode == QLatin1String("fail") ? 1 : 0;
}
