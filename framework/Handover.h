// The parent/child hand-over: a parent program starts a child program, hands
// it a job through the hand-over file "ProcNOX.tmp" in the temporary folder,
// and waits for the child's "done" event while its own window stays alive.
// Foliopress, Lotcourier and Tariffeed are children (their start-up forms
// register at load and signal at unload); the parent side serves the stand-in
// parent tool and the tests.
//
// Hand-over file sections: "Parent Process" (hWnd, Id, StartedFROMVB, Logo,
// BdLocal: written by the parent before each start), "Process Child" (hWnd:
// the child's window number, 0 while none is shown), "Process position"
// (State 0 normal / 1 minimised / 2 maximised, Left, Top, Width, Height in
// twips), and the child's start-parameter section.
//
// Events are per-user named semaphores (see platform/os/NamedEvent.h) named
// after the parent form's window number and the parent's process id:
// "EventDone_<hWnd>_<pid>" (created by the parent for each start or wake, set
// by the child when it ends or goes to sleep) and "EventWait_<hWnd>_<pid>"
// (created by a sleeping persistent child, set by the parent to recall it).
// A child signals only when the process named under "Parent Process"/"Id" is
// its own parent process, so a child started by hand, or from a stale file,
// neither signals nor waits.
//
// A hand-over file that is not a small regular file (a FIFO, a link to a
// device, a file over 4 MB) is refused and said once: the process then
// neither reads nor writes it. A child ends its run with status 1 at its first
// read (its unload path writes nothing and cannot signal); a parent starts
// nothing for that job.
//
// A window number is QWidget::winId(). Linux has no way to own or raise
// another process's window: the owner link is the window system's transient
// parent where it allows foreign windows (X11), and a child that signals waits
// for the parent to take the event (at most a second) rather than for the
// parent's window to reappear. Every wait is cut into 250 ms slices on the
// monotonic clock with pending window events handled between them.
#pragma once

#include <QString>
#include <QVariant>
#include <array>

class QWidget;

namespace framework {

// Path of the hand-over file: CheminTmp + "ProcNOX.tmp", set on first use.
extern QString FichierProcessus;

// Child side, set at registration.
extern qint64 FenetreParent;       // parent form's window number, 0 without parent
extern qint64 ProcessusParent;     // parent's process id when it is our parent process, else 0
extern bool ParentEnDeveloppement; // "StartedFROMVB": only debugging behaviour depends on it

// Parent side: the process id of the child in each slot 1..10, 0 when free.
// A slot stays held after its job only by a persistent child.
extern std::array<qint64, 11> ProcessusEnfants;

// Child side ---------------------------------------------------------------

// Registration at load: optionally opens where the parent stored its
// position, comes to the front, reads "Parent Process".
void ph_RegisterAsChild(QWidget *form, bool restorePosition);
// Publishes the form's window number under "Process Child"/"hWnd" and asks
// for the foreground; true when the form is shown and the request was made.
bool ph_AnnounceChild(QWidget *form);
// End of a run: saves the form's position and signals the parent. A run
// whose temporary folder was swapped meanwhile (platform/os/HeldFolder.h)
// writes nothing, signals the parent and ends with status 1.
void ph_ChildTerminate(QWidget *form);
// The run has no usable temporary folder (the start-up refused it and said
// why): nothing is read from or written to the hand-over file any more.
void ph_HandOverUnavailable();
// Sets the parent's done event (when a parent of ours waits on it) and gives
// the parent up to a second to take it.
void ph_SignalDone();
// A persistent child sleeps (hidden) until recalled: `recalled` becomes true
// when the parent recalls it, false when the parent ended, when there is no
// parent, or when the wait failed.
void ph_WaitForRecall(QWidget *form, bool &recalled);
// Makes the window named under "Parent Process"/"hWnd" the owner of the form.
void ph_AttachToParentWindow(QWidget *form);
// Sets the owner (transient parent) of a window of this process; returns the
// previous owner's number (0 for none, or when `window` is not ours).
qint64 api_SetOwner(qint64 window, qint64 owner);

// Both sides --------------------------------------------------------------

// Typed read of the hand-over file as text: a number in the user's locale
// form ("1,5" under a "," locale; read it back with vs_ValeurNumerique, whole
// numbers also with toInt), a boolean as "-1" or "0", a text unchanged.
QString ph_ReadProcValue(int kind, const QString &section, const QString &key, const QString &defaultValue);
// A whole-number key of the hand-over file (an id, a window or process
// number): a missing or empty key gives `defaultValue`; any other value must
// spell a whole number from `min` to `max` ("12", " -3 ", "1E+3"). Anything
// else ("abc", "12x", "1.5", "inf", "nan", "1e400", a number out of range)
// is never read as some number: it is said, naming the key and its value,
// and a child ends with status 1; a parent (which must go on waiting for its
// child) says it once and takes the default.
qint64 ph_ReadProcWhole(const QString &section, const QString &key, qint64 defaultValue, qint64 min, qint64 max);
// The same for a 32-bit id (0 when missing or empty), as the start
// parameters hold them.
qint32 ph_ReadProcId(const QString &section, const QString &key);
// An id the program reads and keeps but that changes nothing it does (a lot
// that selects nothing): the value when it spells a whole 32-bit number, else
// 0, never said and never the end of the run, since no value of it can lead
// the run astray.
qint32 ph_ReadProcIdKept(const QString &section, const QString &key);
// Typed write of the hand-over file (failures are shown, the program goes
// on), through the temporary folder held since the start-up; nothing once
// that folder's name leads elsewhere.
void ph_WriteProcValue(int kind, const QString &section, const QString &key, const QVariant &value);
void ph_SetProcFileName();
// "Process position": the form's state, and its frame in twips when normal.
void ph_SaveWindowPosition(QWidget *form);
// Applies "Process position": maximised, or the stored frame (missing sizes
// give the screen's). With inTwips false the left edge goes 2 pixels left of
// the stored one and the form is shown.
void ph_RestoreWindowPosition(QWidget *form, bool inTwips);
// Shows the form first when not alreadyVisible, then asks for the foreground;
// true when the form is shown and the request was made.
bool ph_BringToFront(QWidget *form, bool alreadyVisible);
qint64 ph_GetProcessId();
// Shows the form growing from the centre of its target box (twips) to it.
void ph_ZoomOpenForm(int left, int top, int width, int height, QWidget *form);

// Parent side -------------------------------------------------------------

// Starts `program` in `slot` (1..10) with `arguments` (split like a command
// line, never through a shell; "/StartIt" when empty), or wakes the
// persistent child sleeping in the slot, and waits for it. `program` without
// a "/" is looked for in this program's folder, its name without regard to
// case. True when the child reported its job done; false when it ended
// without reporting, could not be started (after a message) or the wait
// failed (after a message).
bool ph_RunChildProgram(const QString &program, int slot, QWidget *parentForm, bool persistent, bool hideParent,
                        const QString &arguments);
// The file ph_RunChildProgram starts for `program`.
QString ph_ProgramPath(const QString &program);
// Reaps every child that has ended (the slots keep their values).
void ph_CloseChildHandles();

// Back to the state before any registration or start (tests).
void resetHandover();

} // namespace framework
