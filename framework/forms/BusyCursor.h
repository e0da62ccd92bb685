// The busy counter behind the hourglass pointer.
//
// Long operations raise the counter when they start and lower it when they
// end; the pointer shows busy while the counter is above 0, so nested busy
// sections keep the hourglass until the outermost one ends. The pointer is
// Qt's application override cursor: the hourglass is Qt::WaitCursor, the
// arrow with hourglass Qt::BusyCursor. Without a GUI application only the
// counter and pointer code change.
#pragma once

namespace framework {

// Pointer codes of the screen.
inline constexpr int PointeurDefaut = 0;
inline constexpr int PointeurSablier = 11;
inline constexpr int PointeurFlecheSablier = 13;

extern int CompteurSablier;

// Raises the counter; the pointer becomes the arrow with hourglass (unless it
// already shows busy) or the hourglass.
void frm_SablierOn(bool arrowHourglass = false);
// Lowers the counter; at 0 (never below) the default pointer returns.
void frm_SablierOff();
// Counter to 0 and the default pointer.
void frm_SablierReset();
// Counter to 10000 then frm_SablierOn: stays busy through any number of Offs
// that a worker might issue.
void frm_SablierForce();

// The pointer code now shown (PointeurDefaut, PointeurSablier or
// PointeurFlecheSablier).
int frm_PointeurEcran();

} // namespace framework
