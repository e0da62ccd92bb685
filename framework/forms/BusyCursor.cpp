// Busy counter and pointer (see BusyCursor.h).
#include "framework/forms/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace framework {

int CompteurSablier = 0;

namespace {

// The code is recorded even without a GUI application, so frm_PointeurEcran answers there too.
int pointer = PointeurDefaut;
// At most one cursor is pushed on Qt's override stack; later changes replace it, so a single
// restore is enough.
bool overridePushed = false;

void showPointer(int code)
{
    pointer = code;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (code == PointeurDefaut) {
        if (overridePushed)
            QGuiApplication::restoreOverrideCursor();
        overridePushed = false;
        return;
    }
    const QCursor cursor(code == PointeurSablier ? Qt::WaitCursor : Qt::BusyCursor);
    if (overridePushed) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        overridePushed = true;
    }
}

} // namespace

void frm_SablierOn(bool arrowHourglass)
{
    ++CompteurSablier;
    if (arrowHourglass) {
        // A nested arrow request never weakens a full hourglass, while a full hourglass does
        // replace the arrow.
        if (pointer != PointeurFlecheSablier && pointer != PointeurSablier)
            showPointer(PointeurFlecheSablier);
    } else if (pointer != PointeurSablier) {
        showPointer(PointeurSablier);
    }
}

void frm_SablierOff()
{
    --CompteurSablier;
    if (CompteurSablier <= 0) {
        // Surplus calls must not leave a negative count, or the next frm_SablierOn would be
        // cancelled out.
        CompteurSablier = 0;
        showPointer(PointeurDefaut);
    }
}

void frm_SablierReset()
{
    CompteurSablier = 0;
    showPointer(PointeurDefaut);
}

void frm_SablierForce()
{
    // The count becomes 10001, so ordinary frm_SablierOff calls cannot clear the hourglass;
    // frm_SablierReset does.
    CompteurSablier = 10000;
    frm_SablierOn(false);
}

int frm_PointeurEcran()
{
    return pointer;
}

} // namespace framework
