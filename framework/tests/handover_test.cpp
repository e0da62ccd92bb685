// The hand-over across real processes: this test process plays the parent
// (or, for the black-box cases, runs the stand-in parent tool) and the small
// test child "noxchild" plays the child. Window positions and value forms
// are checked in-process.
#include "framework/Handover.h"

#include "framework/data/DataLayerLink.h"
#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/NamedEvent.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/MemoryProbe.h"
#include "platform/os/tests/QtPrinters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace framework;

namespace {

const QString kChildProgram = QStringLiteral(NOX_BIN_DIR "/noxchild");
const QString kParentProgram = QStringLiteral(NOX_BIN_DIR "/noxparent");

qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class HandoverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "framework_handover";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        resetHandover();
        resetDataLayerLink();
        resetStartupState();
        CheminTmp = tmp.path() + '/';
        ph_SetProcFileName();
        qputenv("GtCheminTmp", QFile::encodeName(CheminTmp));
        qputenv("NOXCHILD_OUT", QFile::encodeName(tmp.filePath("report.txt")));
        qunsetenv("NOXCHILD_READ");
        qunsetenv("NOXCHILD_MODE");
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m;
            return platform::defaultAnswer(m.style);
        });
        form.setWindowTitle("parent");
        form.resize(300, 200);
        form.show();
    }

    void TearDown() override
    {
        platform::setMessageSink({});
        for (qint64 pid : ProcessusEnfants)
            if (pid > 0) {
                ::kill(pid_t(pid), SIGKILL);
                ::waitpid(pid_t(pid), nullptr, 0);
            }
        // A killed persistent child leaves its recall event behind.
        ::sem_unlink(
            platform::NamedEvent::systemName("NOX", QString("EventWait_%1_%2").arg(form.winId()).arg(::getpid()))
                .toUtf8()
                .constData());
        resetHandover();
    }

    bool run(const char *mode, const QString &arguments = QString(), int slot = 1, bool persistent = false)
    {
        qputenv("NOXCHILD_MODE", mode);
        return ph_RunChildProgram(kChildProgram, slot, &form, persistent, false, arguments);
    }

    QStringList report() const
    {
        QFile f(tmp.filePath("report.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QString proc(const QString &section, const QString &key) const
    {
        return platform::readIniValue(FichierProcessus, section, key).value_or("<none>");
    }

    QTemporaryDir tmp;
    QWidget form;
    QList<platform::Message> messages;
};

} // namespace

TEST_F(HandoverTest, doneEventMakesTheRunSucceedAndTheChildReadsItsSection)
{
    for (const auto &[key, value] : {std::pair{"Archive", "-1"},
                                     {"Copie", "TRUE"},
                                     {"Un", "1"},
                                     {"Espace", "\" -1\""},
                                     {"Nb", " 1.5 "},
                                     {"Nom", "Dupont & fils"}})
        platform::writeIniValue(FichierProcessus, "Foliopress", key, value);
    qputenv("NOXCHILD_READ", "Foliopress:11:Archive;Foliopress:11:Copie;Foliopress:11:Un;Foliopress:11:Espace;"
                             "Foliopress:255:Nb;Foliopress:8:Nom;Foliopress:255:Absent");
    ModeBdLocal = true;

    EXPECT_TRUE(run("done"));
    EXPECT_EQ(ProcessusEnfants[1], 0);
    EXPECT_EQ(report(), QStringList({"arg=/StartIt", QString("parent=%1").arg(::getpid()), "Archive=-1", "Copie=0",
                                     "Un=0", "Espace=0", "Nb=1.5", "Nom=Dupont & fils", "Absent=0", "end"}));
    EXPECT_EQ(proc("Parent Process", "Id"), QString::number(::getpid()));
    EXPECT_EQ(proc("Parent Process", "hWnd"), QString::number(form.winId()));
    EXPECT_EQ(proc("Parent Process", "StartedFROMVB"), "0");
    EXPECT_EQ(proc("Parent Process", "BdLocal"), "-1");
    EXPECT_NE(proc("Process Child", "hWnd"), "0");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(HandoverTest, argumentsAreSplitLikeACommandLineNeverByAShell)
{
    EXPECT_TRUE(run("done", R"(a "b c" $HOME;true)"));
    EXPECT_EQ(report().mid(0, 4),
              QStringList({"arg=a", "arg=b c", "arg=$HOME;true", QString("parent=%1").arg(::getpid())}));
}

TEST_F(HandoverTest, childThatEndsWithoutSignallingFailsWithinASecondOfItsExit)
{
    EXPECT_FALSE(run("silent"));
    const qint64 returned = monotonicMs();
    EXPECT_EQ(ProcessusEnfants[1], 0);
    const QStringList lines = report();
    ASSERT_TRUE(!lines.isEmpty() && lines.last().startsWith("exit="));
    EXPECT_LT(returned - lines.last().mid(5).toLongLong(), 1000 * memoryprobe::SanitizerFactor);
}

// The child's exit may be seen before its event: the event still counts.
TEST_F(HandoverTest, signalThenImmediateExitSucceeds)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(run("quick")) << i;
}

// A crashed run can leave the done event set under the very name this
// parent uses; it must not pass for the new child's signal.
TEST_F(HandoverTest, staleSemaphoreFromACrashedRunIsIgnored)
{
    const QByteArray name =
        platform::NamedEvent::systemName("NOX", QString("EventDone_%1_%2").arg(form.winId()).arg(::getpid())).toUtf8();
    sem_t *stale = ::sem_open(name.constData(), O_CREAT, 0600, 1);
    ASSERT_NE(stale, SEM_FAILED);
    ::sem_close(stale);
    EXPECT_FALSE(run("silent"));
    ::sem_unlink(name.constData());
}

TEST_F(HandoverTest, childStartedWithoutItsParentNeitherSignalsNorWaits)
{
    // A hand-over file left by another parent (process 1, window 77), whose
    // event exists: the child is ours, not process 1's.
    platform::writeIniValue(FichierProcessus, "Parent Process", "hWnd", "77");
    platform::writeIniValue(FichierProcessus, "Parent Process", "Id", "1");
    auto foreign = platform::NamedEvent::create("NOX", "EventDone_77_1");
    ASSERT_TRUE(foreign);
    for (bool withFile : {true, false}) {
        if (!withFile)
            QFile::remove(FichierProcessus);
        QFile::remove(tmp.filePath("report.txt"));
        qputenv("NOXCHILD_MODE", "done");
        const pid_t pid = platform::startProgram(kChildProgram, {});
        ASSERT_GT(pid, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(report().contains("parent=0")) << withFile;
        EXPECT_FALSE(foreign->isSet()) << withFile;
    }
}

TEST_F(HandoverTest, startFailureShowsItsMessageAndGivesTheParentBack)
{
    const QString missing = tmp.filePath("nothing-here");
    EXPECT_FALSE(ph_RunChildProgram(missing, 2, &form, false, true, QString()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "The specified application '" + missing + "' could not be found !");
    EXPECT_EQ(messages[0].style, platform::MsgOkOnly | platform::MsgInformation);
    EXPECT_EQ(ProcessusEnfants[2], 0);
    EXPECT_TRUE(form.isEnabled());
}

// A hand-over file made a FIFO while the parent waited for its child's
// window ended the parent at its next look, leaving the child behind. The
// parent says it once and waits on until the child ends.
TEST_F(HandoverTest, handOverFileRefusedWhileTheParentWaitsIsSaidOnceAndTheWaitEndsWithTheChild)
{
    const QString child = tmp.filePath("fifo-maker");
    QFile script(child);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nrm -f \"${GtCheminTmp}ProcNOX.tmp\"\nmkfifo \"${GtCheminTmp}ProcNOX.tmp\"\nsleep 0.5\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    bool ended = false;
    platform::setEndHook([&ended](int) { ended = true; });
    bool done = true;
    EXPECT_NO_THROW(done = ph_RunChildProgram(child, 1, &form, false, false, QString()));
    platform::setEndHook({});
    EXPECT_FALSE(ended);
    EXPECT_FALSE(done) << "the child never signalled";
    EXPECT_EQ(ProcessusEnfants[1], 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("ProcNOX.tmp n'est pas un fichier ordinaire"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(HandoverTest, persistentChildKeepsItsSlotAndIsRecalledForTheNextJob)
{
    qputenv("NOXCHILD_READ", "Interfaces:8:Job");
    platform::writeIniValue(FichierProcessus, "Interfaces", "Job", "first");
    ASSERT_TRUE(run("persistent", QString(), 3, true));
    const qint64 child = ProcessusEnfants[3];
    ASSERT_GT(child, 0);
    EXPECT_TRUE(platform::processIsAlive(pid_t(child)));

    platform::writeIniValue(FichierProcessus, "Interfaces", "Job", "second");
    EXPECT_TRUE(run("persistent", QString(), 3, true));
    EXPECT_EQ(ProcessusEnfants[3], child); // woken, not started again
    const QStringList lines = report();
    EXPECT_EQ(lines.filter("Job=").join(','), "Job=first,Job=second");

    // A child that no longer waits: the wake finds nobody and the slot frees.
    ::kill(pid_t(child), SIGKILL);
    EXPECT_FALSE(run("persistent", QString(), 3, true));
    EXPECT_EQ(ProcessusEnfants[3], 0);
}

TEST_F(HandoverTest, standInParentExitStatusTellsWhetherTheChildSignalled)
{
    const QString dir = tmp.filePath("handover");
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"--section", "X", "/bin/true"}, 1},
        {{"--tmp", dir, "--section", "Interfaces", "--set", "Nom=Lot 1", kChildProgram, "-style", "x"}, 0},
        {{"--tmp", dir, "/bin/true"}, 2},
    };
    qputenv("NOXCHILD_READ", "Interfaces:8:Nom");
    for (const auto &c : cases) {
        // None of these waits for the child's window (2 s): the quickest of
        // three runs stays under that, however loaded the machine is for one.
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3 && quickest >= 2000 * memoryprobe::SanitizerFactor; ++run) {
            QProcess parent;
            QElapsedTimer timer;
            timer.start();
            parent.start(kParentProgram, c.args);
            ASSERT_TRUE(parent.waitForFinished(10000));
            EXPECT_EQ(parent.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
            quickest = std::min(quickest, timer.elapsed());
        }
        EXPECT_LT(quickest, 2000 * memoryprobe::SanitizerFactor) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(report().contains("Nom=Lot 1"));
    EXPECT_TRUE(report().contains("arg=-style"));
    EXPECT_EQ(platform::readIniValue(dir + "/ProcNOX.tmp", "Interfaces", "Nom"), QString("Lot 1"));

    // A child that crashed at exit after signalling was reported a success.
    qputenv("NOXCHILD_MODE", "crash");
#ifdef NOX_TEST_ASAN
    // The sanitizer would catch the child's fault and exit instead of letting the signal kill it.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":handle_segv=0");
#endif
    QProcess parent;
    parent.start(kParentProgram, {"--tmp", dir, "--section", "Interfaces", kChildProgram});
    ASSERT_TRUE(parent.waitForFinished(10000));
    EXPECT_EQ(parent.exitCode(), 1);
    EXPECT_TRUE(parent.readAllStandardError().contains("killed by signal 11 (Segmentation fault)"));
}

TEST_F(HandoverTest, windowPositionRoundTripsThroughTheHandOverFile)
{
    form.setGeometry(100, 50, 300, 200);
    const QRect saved = form.frameGeometry();
    ph_SaveWindowPosition(&form);
    EXPECT_EQ(proc("Process position", "State"), "0");
    EXPECT_EQ(proc("Process position", "Left"), QString::number(saved.x() * 15));
    EXPECT_EQ(proc("Process position", "Height"), QString::number(saved.height() * 15));

    form.setGeometry(400, 300, 100, 100);
    ph_RestoreWindowPosition(&form, true);
    EXPECT_EQ(form.frameGeometry(), saved);

    // The placement form puts the left edge 2 pixels further left.
    form.setGeometry(400, 300, 100, 100);
    ph_RestoreWindowPosition(&form, false);
    EXPECT_EQ(form.frameGeometry(), saved.translated(-2, 0));

    // A minimised form keeps the last normal rectangle and restores normal.
    form.showMinimized();
    ph_SaveWindowPosition(&form);
    EXPECT_EQ(proc("Process position", "State"), "1");
    form.showNormal();
    form.setGeometry(400, 300, 100, 100);
    ph_RestoreWindowPosition(&form, true);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_EQ(form.frameGeometry(), saved);

    platform::writeIniValue(FichierProcessus, "Process position", "State", "2");
    ph_RestoreWindowPosition(&form, true);
    EXPECT_TRUE(form.isMaximized());
}

// A box under one 20-pixel step gives no animation steps (nothing to divide by).
TEST_F(HandoverTest, zoomOpensTheFormInItsBoxWithItsCaption)
{
    QWidget zoomed;
    zoomed.setWindowTitle("Interface");
    ph_ZoomOpenForm(1500, 1500, 6000, 3000, &zoomed);
    EXPECT_TRUE(zoomed.isVisible());
    EXPECT_EQ(zoomed.windowTitle(), "Interface");
    EXPECT_EQ(zoomed.frameGeometry(), QRect(100, 100, 400, 200));

    ph_ZoomOpenForm(3000, 1500, 90, 60, &zoomed);
    EXPECT_EQ(zoomed.frameGeometry().topLeft(), QPoint(200, 100));
    EXPECT_EQ(zoomed.windowTitle(), "Interface");
}

TEST_F(HandoverTest, valuesReadAsTextKeepTheirKindsForm)
{
    SeparateurDecimal = ',';
    SeparateurMilliers = '.';
    for (const auto &[key, value] : {std::pair{"n", "1.5"}, {"b", "-1"}, {"t", " x "}})
        platform::writeIniValue(FichierProcessus, "S", key, value);
    const struct {
        int kind;
        const char *key;
        const char *text;
    } cases[] = {
        {IniNumber, "n", "1,5"}, {IniNumber, "absent", "0"}, {IniBoolean, "b", "-1"},
        {IniBoolean, "n", "0"},  {IniText, "t", "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ph_ReadProcValue(c.kind, "S", c.key, "0"), QString(c.text)) << c.key;
    // The locale form goes back in unchanged.
    ph_WriteProcValue(IniNumber, "S", "n2", ph_ReadProcValue(IniNumber, "S", "n", "0"));
    EXPECT_EQ(proc("S", "n2"), "1.5");
}

// An id of "inf", "nan", "1e400" or 400 nines was read as 0 ("every item"),
// "12x" as 12: only a whole number within range is taken, an empty key keeps
// its default, and anything else is said, naming the key and its value, and
// ends the child with status 1.
TEST_F(HandoverTest, aWholeNumberKeyTakesOnlyAWholeNumberWithinRange)
{
    const struct {
        QString text;
        std::optional<qint32> value; // none: refused
    } cases[] = {
        {" 12 ", 12},
        {"-3", -3},
        {"1E+3", 1000},
        {"", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", {}},
        {"99999999999", {}},
        {"12x", {}},
        {"abc", {}},
        {"1.5", {}},
        {"1,0", {}},
        {"inf", {}},
        {"nan", {}},
        {"1e400", {}},
        {"-1e400", {}},
        {QString(400, '9'), {}},
    };
    int ended = -1;
    platform::setEndHook([&ended](int code) { ended = code; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        ASSERT_EQ(platform::writeIniValue(FichierProcessus, "Foliopress", "IdRepere", c.text), 0);
        messages.clear();
        ended = -1;
        if (c.value) {
            EXPECT_EQ(ph_ReadProcId("Foliopress", "IdRepere"), *c.value);
            EXPECT_EQ(ph_ReadProcIdKept("Foliopress", "IdRepere"), *c.value);
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        EXPECT_THROW(ph_ReadProcId("Foliopress", "IdRepere"), platform::ProgramEnded);
        EXPECT_EQ(ended, 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().text.contains("IdRepere de la section Foliopress"));
        EXPECT_TRUE(messages.first().text.contains("« " + c.text.trimmed().left(64)))
            << messages.first().text.toStdString();
        // An id kept but without effect takes the same value as 0, silently.
        messages.clear();
        EXPECT_EQ(ph_ReadProcIdKept("Foliopress", "IdRepere"), 0);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(ended, 1) << "no second end";
    }
    platform::setEndHook({});
}

TEST_F(HandoverTest, ownerIsTheTransientParentAndThePreviousOneComesBack)
{
    QWidget owner, owned;
    owner.show();
    owned.show();
    EXPECT_EQ(api_SetOwner(owned.winId(), owner.winId()), 0);
    EXPECT_EQ(owned.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(api_SetOwner(owned.winId(), 0), qint64(owner.winId()));
    EXPECT_EQ(owned.windowHandle()->transientParent(), nullptr);
}
