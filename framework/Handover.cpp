// Parent/child hand-over; see Handover.h for the protocol.
#include "framework/Handover.h"

#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "framework/data/DataLayerLink.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/FileNames.h"
#include "platform/os/HeldFolder.h"
#include "platform/os/MessageSink.h"
#include "platform/os/NamedEvent.h"
#include "platform/os/NumberText.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

namespace framework {

QString FichierProcessus;
qint64 FenetreParent = 0;
qint64 ProcessusParent = 0;
bool ParentEnDeveloppement = false;
std::array<qint64, 11> ProcessusEnfants{};

namespace {

const QString kParent = QStringLiteral("Parent Process");
const QString kChild = QStringLiteral("Process Child");
const QString kPosition = QStringLiteral("Process position");
const QString kScope = QStringLiteral("NOX");
constexpr int kSliceMs = 250;

// Children released from their slot after reporting done; reaped once they end.
QList<qint64> releasedChildren;

// Set once the hand-over file was refused: from then on this process neither
// reads nor writes it.
bool handOverRefused = false;
// Set while this process runs a child as its parent.
bool actingAsParent = false;

QString doneEventName(qint64 window, qint64 parentPid)
{
    return QStringLiteral("EventDone_%1_%2").arg(window).arg(parentPid);
}

QString waitEventName(qint64 window, qint64 parentPid)
{
    return QStringLiteral("EventWait_%1_%2").arg(window).arg(parentPid);
}

// Whether the hand-over file is one the programs refuse: not a small regular
// file (a FIFO, a link to a device, a huge file). The first refusal is said
// (unless the reader already said it); every later read or write of the file
// in this process is skipped without a word, so that a child's replies (its
// window number, its position at unload) do not each raise another message.
bool refusedHandOver(bool say = true)
{
    if (handOverRefused)
        return true;
    if (FichierProcessus.isEmpty())
        ph_SetProcFileName();
    const int code = platform::checkBoundedFile(platform::pathThroughHeldFolder(FichierProcessus));
    if (code != EINVAL && code != EFBIG)
        return false;
    handOverRefused = true;
    if (say)
        platform::showMessage(platform::programTitle(), platform::boundedReadError(FichierProcessus, code),
                              platform::MsgOkOnly | platform::MsgExclamation);
    return true;
}

// Without its hand-over file a child cannot do its job: a refused one ends
// the run as failed (status 1) through its unload path, which then writes
// nothing to the file and cannot signal a parent it never learnt of; the
// parent's wait ends with the child's exit. A parent that meets a refused
// file while it waits reads the defaults and waits on for that end.
QVariant readProc(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    if (!refusedHandOver()) {
        // Read through the folder held since the start-up, as every write is:
        // another folder put under its name later hands this run nothing.
        const QVariant value =
            api_ReadIni(kind, platform::pathThroughHeldFolder(FichierProcessus), section, key, defaultValue);
        // Made a FIFO between the check and the read, it was said by the reader.
        if (!refusedHandOver(false))
            return value;
    }
    if (!actingAsParent)
        platform::endProgram(1);
    return defaultValue; // the callers convert it as they convert a value read
}

// Window and process numbers: every whole number a double holds exactly.
constexpr qint64 kLargestWhole = qint64(1) << 53;

qint64 readWhole(const QString &section, const QString &key, qint64 defaultValue)
{
    return ph_ReadProcWhole(section, key, defaultValue, -kLargestWhole, kLargestWhole);
}

// The whole number `text` spells within [min, max], blanks around it aside.
std::optional<qint64> wholeNumber(const QString &text, qint64 min, qint64 max)
{
    const QString t = text.trimmed();
    if (!platform::isNumberText(t))
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok); // not ok past a double's range
    if (!ok || !std::isfinite(value) || value != std::trunc(value) || value < double(min) || value > double(max))
        return std::nullopt;
    return qint64(value);
}

qint64 windowNumber(QWidget *form)
{
    return qint64(form->winId());
}

// A short pause between polls of the hand-over file, so that a poll loop
// neither hammers the disk nor starves the window.
void pollPause()
{
    QThread::msleep(10);
}

bool requestForeground(QWidget *form)
{
    // A virtual screen has no stacking order to change (and says so on every call).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        form->raise();
    form->activateWindow();
    return form->isVisible();
}

QRect screenPixels(QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Places the form's frame (title bar and borders included) on `frame`, in pixels.
void setFrame(QWidget *form, const QRect &frame)
{
    const QRect outer = form->frameGeometry();
    const QRect inner = form->geometry();
    form->move(frame.topLeft());
    form->resize(std::max(1, frame.width() - (outer.width() - inner.width())),
                 std::max(1, frame.height() - (outer.height() - inner.height())));
}

void setFrameTwips(QWidget *form, double left, double top, double width, double height)
{
    const double x = TwipsParPixelEcranX, y = TwipsParPixelEcranY;
    setFrame(form, QRect(int(std::lround(left / x)), int(std::lround(top / y)), int(std::lround(width / x)),
                         int(std::lround(height / y))));
}

void reapReleasedChildren()
{
    releasedChildren.removeIf([](qint64 pid) { return platform::childHasEnded(pid_t(pid)); });
}

void releaseSlot(int slot)
{
    if (ProcessusEnfants[slot] > 0 && !platform::childHasEnded(pid_t(ProcessusEnfants[slot])))
        releasedChildren << ProcessusEnfants[slot];
    ProcessusEnfants[slot] = 0;
}

// Reads "Process Child"/"hWnd" until a child publishes its window, `ms` have
// passed or the child ended.
void waitForChildWindow(qint64 pid, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (readWhole(kChild, QStringLiteral("hWnd"), 0) == 0 && timer.elapsed() < ms) {
        platform::processPendingEvents(1);
        if (platform::childHasEnded(pid_t(pid)))
            return;
        pollPause();
    }
}

enum class ChildOutcome { Done, Ended, Failed };

// Waits in slices for the done event or the child's end. A child that set
// the event and ended at once has done its job: the event is looked at
// again before an end counts as a failure.
ChildOutcome waitForChild(platform::NamedEvent &done, qint64 pid)
{
    for (;;) {
        switch (done.wait(kSliceMs)) {
        case platform::NamedEvent::WaitResult::Set:
            return ChildOutcome::Done;
        case platform::NamedEvent::WaitResult::Failed:
            return ChildOutcome::Failed;
        case platform::NamedEvent::WaitResult::TimedOut:
            break;
        }
        if (platform::childHasEnded(pid_t(pid)))
            return done.take() ? ChildOutcome::Done : ChildOutcome::Ended;
        platform::processPendingEvents(50);
    }
}

QWindow *ownWindow(qint64 number)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *w : windows)
        if (w->handle() && qint64(w->winId()) == number)
            return w;
    return nullptr;
}

// Another process's window, where the window system lets us name it.
QWindow *foreignWindow(qint64 number)
{
    static QHash<qint64, QPointer<QWindow>> known;
    if (QWindow *w = known.value(number))
        return w;
    // Only X11 lets a window name another client's window as its owner.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QWindow *w = QWindow::fromWinId(WId(number));
    if (w)
        known.insert(number, w);
    return w;
}

} // namespace

void ph_SetProcFileName()
{
    FichierProcessus = platform::resolveNoCase(CheminTmp + QStringLiteral("ProcNOX.tmp"));
}

QString ph_ReadProcValue(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    const QVariant value = readProc(kind, section, key, defaultValue);
    switch (kind) {
    case IniNumber: {
        QString text = platform::generalNumberText(value.toDouble());
        if (SeparateurDecimal != '.')
            text.replace('.', SeparateurDecimal);
        return text;
    }
    case IniBoolean:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

qint64 ph_ReadProcWhole(const QString &section, const QString &key, qint64 defaultValue, qint64 min, qint64 max)
{
    const QString text = readProc(IniText, section, key, QString()).toString();
    if (text.isEmpty())
        return defaultValue;
    if (const std::optional<qint64> value = wholeNumber(text, min, max))
        return *value;
    // A parent polls its child's keys: one word per key is enough.
    static QSet<QString> said;
    if (!actingAsParent || !said.contains(section + '/' + key)) {
        said.insert(section + '/' + key);
        constexpr qsizetype shown = 64;
        const QString value =
            text.size() > shown ? text.left(shown) + QStringLiteral("… (%1 caractères)").arg(text.size()) : text;
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("La clé %1 de la section %2 du fichier d'échange %3 vaut « %4 » : ce "
                                             "n'est pas un nombre entier de %5 à %6.")
                                  .arg(key, section, FichierProcessus, value)
                                  .arg(min)
                                  .arg(max),
                              platform::MsgOkOnly | platform::MsgCritical);
    }
    if (!actingAsParent)
        platform::endProgram(1);
    return defaultValue;
}

qint32 ph_ReadProcId(const QString &section, const QString &key)
{
    return qint32(
        ph_ReadProcWhole(section, key, 0, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint32 ph_ReadProcIdKept(const QString &section, const QString &key)
{
    const QString text = readProc(IniText, section, key, QString()).toString();
    return qint32(
        wholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()).value_or(0));
}

void ph_WriteProcValue(int kind, const QString &section, const QString &key, const QVariant &value)
{
    // Written through the temporary folder the start-up checked and holds,
    // never into a folder swapped in under its name since.
    if (refusedHandOver() || !platform::heldFolderInPlace())
        return;
    api_WriteIni(kind, platform::pathThroughHeldFolder(FichierProcessus), section, key, value);
}

qint64 ph_GetProcessId()
{
    return platform::currentProcessId();
}

void ph_SaveWindowPosition(QWidget *form)
{
    const int state = form->isMinimized() ? 1 : form->isMaximized() ? 2 : 0;
    ph_WriteProcValue(IniNumber, kPosition, QStringLiteral("State"), state);
    if (state != 0)
        return;
    const QRect frame = form->frameGeometry();
    ph_WriteProcValue(IniNumber, kPosition, QStringLiteral("Left"), frame.x() * TwipsParPixelEcranX);
    ph_WriteProcValue(IniNumber, kPosition, QStringLiteral("Top"), frame.y() * TwipsParPixelEcranY);
    ph_WriteProcValue(IniNumber, kPosition, QStringLiteral("Width"), frame.width() * TwipsParPixelEcranX);
    ph_WriteProcValue(IniNumber, kPosition, QStringLiteral("Height"), frame.height() * TwipsParPixelEcranY);
}

void ph_RestoreWindowPosition(QWidget *form, bool inTwips)
{
    if (readWhole(kPosition, QStringLiteral("State"), 0) == 2) {
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    const QRect screen = screenPixels(form);
    const qint64 left = readWhole(kPosition, QStringLiteral("Left"), 0);
    const qint64 top = readWhole(kPosition, QStringLiteral("Top"), 0);
    const qint64 width = readWhole(kPosition, QStringLiteral("Width"), qint64(screen.width()) * TwipsParPixelEcranX);
    const qint64 height = readWhole(kPosition, QStringLiteral("Height"), qint64(screen.height()) * TwipsParPixelEcranY);
    form->setWindowState(Qt::WindowNoState);
    if (inTwips) {
        setFrameTwips(form, double(left), double(top), double(width), double(height));
        return;
    }
    // The window-placement form: whole pixels, the left edge 2 pixels further left.
    const double x = TwipsParPixelEcranX, y = TwipsParPixelEcranY;
    const int l = int(std::lround(double(left) / x - 2));
    const int t = int(std::lround(double(top) / y));
    const int b = t + int(std::lround(double(height) / y));
    const int r = l + int(std::lround(double(width) / x));
    setFrame(form, QRect(l, t, r - l, b - t));
    form->show();
}

bool ph_BringToFront(QWidget *form, bool alreadyVisible)
{
    if (!alreadyVisible) {
        form->setVisible(true);
        platform::processPendingEvents(2);
    }
    const bool result = requestForeground(form);
    platform::processPendingEvents(1);
    return result;
}

void ph_ZoomOpenForm(int left, int top, int width, int height, QWidget *form)
{
    const int step = 20 * TwipsParPixelEcranX;
    int steps = 0;
    double widthStep = step, heightStep = step;
    if (height < width) {
        steps = int(std::lround(double(height) / step));
        if (steps > 0)
            widthStep = std::lround(double(width) / steps);
    } else {
        steps = int(std::lround(double(width) / step));
        if (steps > 0)
            heightStep = std::lround(double(height) / steps);
    }
    const QString caption = form->windowTitle();
    if (steps > 0) {
        // A form too small for one step simply opens in its box.
        form->setWindowTitle(QString());
        double x = left + width / 2.0, y = top + height / 2.0;
        setFrameTwips(form, x, y, widthStep, heightStep);
        form->show();
        for (int i = 1; i <= steps; ++i) {
            x -= widthStep / 2;
            y -= heightStep / 2;
            setFrameTwips(form, x, y, i * widthStep, i * heightStep);
            platform::processPendingEvents(1);
        }
    }
    setFrameTwips(form, left, top, width, height);
    form->show();
    form->setWindowTitle(caption);
}

// Child side --------------------------------------------------------------

void ph_RegisterAsChild(QWidget *form, bool restorePosition)
{
    if (restorePosition)
        ph_RestoreWindowPosition(form, true);
    ph_BringToFront(form, true);
    FenetreParent = readWhole(kParent, QStringLiteral("hWnd"), 0);
    const qint64 parentId = readWhole(kParent, QStringLiteral("Id"), 0);
    ParentEnDeveloppement =
        readProc(IniNumber, kParent, QStringLiteral("StartedFROMVB"), QStringLiteral("0")).toDouble() != 0;
    // A hand-over file left by another run names some other process: only
    // the process that started us may be signalled.
    ProcessusParent = (parentId > 0 && parentId == platform::parentProcessId()) ? parentId : 0;
}

bool ph_AnnounceChild(QWidget *form)
{
    ph_WriteProcValue(IniNumber, kChild, QStringLiteral("hWnd"), windowNumber(form));
    return requestForeground(form);
}

void ph_SignalDone()
{
    if (ProcessusParent == 0 || FenetreParent == 0)
        return;
    auto done = platform::NamedEvent::open(kScope, doneEventName(FenetreParent, ProcessusParent));
    if (!done)
        return; // nobody waits
    done->set();
    // The parent takes the event when its wait wakes and then shows its
    // window again; leaving before that would leave the user facing nothing.
    QElapsedTimer timer;
    timer.start();
    while (done->isSet() && timer.elapsed() < 1000) {
        platform::processPendingEvents(100);
        pollPause();
    }
}

void ph_ChildTerminate(QWidget *form)
{
    // A temporary folder swapped during the run gets nothing written; the
    // parent still learns of the end, and the run ends as failed.
    const bool folderInPlace = platform::heldFolderInPlace();
    if (folderInPlace)
        ph_SaveWindowPosition(form);
    ph_SignalDone();
    if (!folderInPlace)
        platform::endProgram(1);
}

void ph_HandOverUnavailable()
{
    handOverRefused = true;
}

void ph_WaitForRecall(QWidget *form, bool &recalled)
{
    recalled = false;
    if (ProcessusParent == 0 || FenetreParent == 0)
        return; // nobody could ever recall us
    int error = 0;
    auto recall = platform::NamedEvent::create(kScope, waitEventName(FenetreParent, ProcessusParent), &error);
    if (!recall) {
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("The recall event could not be created (error %1) !").arg(error),
                              platform::MsgOkOnly | platform::MsgExclamation);
        return;
    }
    ph_SaveWindowPosition(form);
    ph_SignalDone();
    form->hide();
    ph_WriteProcValue(IniNumber, kChild, QStringLiteral("hWnd"), 0);

    platform::NamedEvent::WaitResult result;
    for (;;) {
        result = recall->wait(kSliceMs);
        if (result != platform::NamedEvent::WaitResult::TimedOut)
            break;
        if (platform::parentProcessId() != ProcessusParent)
            return; // the parent ended: we were handed to another process
        platform::processPendingEvents(50);
    }
    if (result == platform::NamedEvent::WaitResult::Failed)
        return;
    ph_RestoreWindowPosition(form, false);
    ph_BringToFront(form, false);
    form->setVisible(true);
    form->setEnabled(true);
    ph_AnnounceChild(form);
    form->setFocus();
    recalled = true;
}

qint64 api_SetOwner(qint64 window, qint64 owner)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    QWindow *w = ownWindow(window);
    if (!w)
        return 0;
    const qint64 previous = w->transientParent() ? qint64(w->transientParent()->winId()) : 0;
    if (owner == 0) {
        w->setTransientParent(nullptr);
    } else if (QWindow *o = ownWindow(owner) ? ownWindow(owner) : foreignWindow(owner)) {
        w->setTransientParent(o);
    }
    return previous;
}

void ph_AttachToParentWindow(QWidget *form)
{
    const qint64 parent = readWhole(kParent, QStringLiteral("hWnd"), 0);
    if (parent > 0)
        api_SetOwner(windowNumber(form), parent);
}

// Parent side -------------------------------------------------------------

QString ph_ProgramPath(const QString &program)
{
    QString path = program;
    if (!path.contains('/'))
        path = platform::programFolder() + path;
    return platform::resolveNoCase(path);
}

bool ph_RunChildProgram(const QString &program, int slot, QWidget *parentForm, bool persistent, bool hideParent,
                        const QString &arguments)
{
    Q_ASSERT(slot >= 1 && slot <= 10 && parentForm);
    if (slot < 1 || slot > 10 || !parentForm)
        return false;
    reapReleasedChildren();
    // Each job looks at the hand-over file afresh: one the user has mended
    // since an earlier refusal serves again.
    handOverRefused = false;
    actingAsParent = true;
    const auto notParentAnyMore = qScopeGuard([] { actingAsParent = false; });
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool wasEnabled = parentForm->isEnabled();
    parentForm->setEnabled(false);

    const qint64 window = windowNumber(parentForm);
    const qint64 self = ph_GetProcessId();
    int error = 0;
    auto done = platform::NamedEvent::create(kScope, doneEventName(window, self), &error);
    ph_SaveWindowPosition(parentForm);
    const QString path = ph_ProgramPath(program);

    if (!done) {
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("The done event could not be created (error %1) !").arg(error),
                              platform::MsgOkOnly | platform::MsgExclamation);
    } else if (refusedHandOver()) {
        // Said; a child would only meet the same refusal.
    } else if (ProcessusEnfants[slot] > 0) {
        // A persistent child sleeps in the slot: recall it.
        if (auto recall = platform::NamedEvent::open(kScope, waitEventName(window, self)))
            recall->set();
        waitForChildWindow(ProcessusEnfants[slot], 500);
    } else {
        ph_WriteProcValue(IniNumber, kParent, QStringLiteral("hWnd"), window);
        ph_WriteProcValue(IniNumber, kParent, QStringLiteral("Id"), self);
        ph_WriteProcValue(IniBoolean, kParent, QStringLiteral("StartedFROMVB"), false);
        ph_WriteProcValue(IniBoolean, kParent, QStringLiteral("Logo"), false);
        ph_WriteProcValue(IniBoolean, kParent, QStringLiteral("BdLocal"), ModeBdLocal);
        // Cleared before the start: a quick child may publish its window
        // before we could clear it afterwards.
        ph_WriteProcValue(IniNumber, kChild, QStringLiteral("hWnd"), 0);
        const QStringList args =
            arguments.trimmed().isEmpty() ? QStringList{QStringLiteral("/StartIt")} : QProcess::splitCommand(arguments);
        const pid_t pid = platform::startProgram(path, args);
        if (pid <= 0) {
            platform::showMessage(platform::programTitle(),
                                  QStringLiteral("The specified application '%1' could not be found !").arg(path),
                                  platform::MsgOkOnly | platform::MsgInformation);
        } else {
            ProcessusEnfants[slot] = pid;
            waitForChildWindow(pid, 2000);
        }
    }

    bool result = false;
    if (done && ProcessusEnfants[slot] > 0) {
        parentForm->setEnabled(false);
        if (hideParent)
            parentForm->hide();
        platform::processPendingEvents(1);
        const ChildOutcome outcome = waitForChild(*done, ProcessusEnfants[slot]);
        done.reset();
        switch (outcome) {
        case ChildOutcome::Ended:
            ProcessusEnfants[slot] = 0;
            break;
        case ChildOutcome::Failed:
            platform::showMessage(platform::programTitle(),
                                  QStringLiteral("Waiting for the application '%1' failed !").arg(path),
                                  platform::MsgOkOnly | platform::MsgExclamation);
            releaseSlot(slot);
            break;
        case ChildOutcome::Done:
            if (hideParent)
                ph_RestoreWindowPosition(parentForm, false);
            ph_BringToFront(parentForm, false);
            if (!persistent)
                releaseSlot(slot);
            result = true;
            break;
        }
        parentForm->setVisible(true);
    }
    done.reset();

    platform::processPendingEvents(1);
    parentForm->setEnabled(wasEnabled);
    if (hideParent)
        requestForeground(parentForm);
    platform::processPendingEvents(1);
    if (parentForm->isEnabled())
        parentForm->setFocus();
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    return result;
}

void ph_CloseChildHandles()
{
    reapReleasedChildren();
    for (std::size_t slot = 1; slot < ProcessusEnfants.size(); ++slot)
        if (ProcessusEnfants[slot] > 0)
            platform::childHasEnded(pid_t(ProcessusEnfants[slot]));
}

void resetHandover()
{
    FichierProcessus.clear();
    FenetreParent = 0;
    ProcessusParent = 0;
    ParentEnDeveloppement = false;
    ProcessusEnfants.fill(0);
    releasedChildren.clear();
    handOverRefused = false;
    actingAsParent = false;
}

} // namespace framework
