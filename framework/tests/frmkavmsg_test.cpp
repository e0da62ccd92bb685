// The timed message dialog: which buttons it shows, that it closes by itself
// only with more than half a second, what a modal caller reads back, and that
// the window grows with a long text.
#include "framework/forms/frmKavMsg.h"

#include "framework/StartupState.h"
#include "framework/tests/support/WidgetsApp.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framework;

namespace {

// Runs `action` on the modal dialog once it is up.
void whenModalUp(std::function<void(frmKavMsg *)> action)
{
    // ShowModal blocks until the dialog closes, so the action must be queued before that call; the
    // timer then fires inside the dialog's own event loop. If no frmKavMsg is modal at that moment
    // the action is dropped, and an untimed dialog would stay open.
    QTimer::singleShot(50, [action] {
        if (auto *dialog = qobject_cast<frmKavMsg *>(QApplication::activeModalWidget()))
            action(dialog);
    });
}

struct Shown {
    bool ok, cancel, timer;
};

// isVisible() is true only when the window itself is on screen too, so this must be called while
// the dialog is shown.
Shown shownOf(frmKavMsg *d)
{
    return {d->cmdOk->isVisible(), d->cmdAnnuler->isVisible(), d->tmrMessage->isActive()};
}

} // namespace

TEST(FrmKavMsg, buttonsAndTimerByArguments)
{
    ensureWidgetsApp();
    resetStartupState();
    struct Case {
        const char *name;
        float seconds;
        bool cancel, hideOk;
        Shown expected;
    };
    // The timer runs for 1 and 3 seconds but not for exactly 0.5, so the limit itself is excluded.
    // Ok is missing only in the row that has a timer and no Cancel; in the other rows that ask to
    // hide it, it stays.
    const Case cases[] = {
        {"ok alone, no timer", 0, false, false, {true, false, false}},
        {"half a second starts no timer", 0.5f, false, false, {true, false, false}},
        {"ok and cancel, timed", 3, true, false, {true, true, true}},
        {"hide ok with a timer: no button", 1, false, true, {false, false, true}},
        {"hide ok without timer keeps ok so it can close", 0, false, true, {true, false, false}},
        {"hide ok with cancel keeps both reachable", 0, true, true, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer becomes null when the dialog is destroyed, which the last check of the loop
        // depends on.
        QPointer<frmKavMsg> d = frmKavMsg::ShowNonModal("Texte", 64, c.seconds, c.cancel, c.hideOk);
        ASSERT_TRUE(d);
        const Shown s = shownOf(d);
        EXPECT_EQ(s.ok, c.expected.ok);
        EXPECT_EQ(s.cancel, c.expected.cancel);
        EXPECT_EQ(s.timer, c.expected.timer);
        EXPECT_EQ(d->windowTitle(), "Ferlin NOX");
        // Every visible button lies inside the window.
        for (QPushButton *b : {d->cmdOk, d->cmdAnnuler}) {
            if (b->isVisible()) {
                EXPECT_TRUE(d->rect().contains(b->geometry())) << b->text().toStdString();
            }
        }
        d->close();
        // No event loop runs here, so the deletion requested by close() has to be delivered by
        // hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(d) << "a modeless dialog deletes itself when closed";
    }
}

TEST(FrmKavMsg, modalCallerReadsWhetherCancelWasPressed)
{
    ensureWidgetsApp();
    whenModalUp([](frmKavMsg *d) { d->cmdAnnuler->click(); });
    EXPECT_TRUE(frmKavMsg::ShowModal("Continuer ?", 32, 0, true, false));

    whenModalUp([](frmKavMsg *d) { d->cmdOk->click(); });
    EXPECT_FALSE(frmKavMsg::ShowModal("Continuer ?", 32, 0, true, false));

    // Escape is the Cancel button's key; without that button it does nothing.
    whenModalUp([](frmKavMsg *d) {
        // Sent straight to the dialog, so the result does not depend on which widget has the
        // keyboard focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &escape);
        EXPECT_TRUE(d->isVisible());
        // With no timer and Escape ignored, this click is what lets ShowModal return.
        d->cmdOk->click();
    });
    EXPECT_FALSE(frmKavMsg::ShowModal("Info", 64, 0, false, false));
}

TEST(FrmKavMsg, closesItselfAfterItsTimeAndReportsNoCancel)
{
    ensureWidgetsApp();
    QElapsedTimer clock;
    clock.start();
    // 0.6 s is just above the half-second limit, which keeps the wait short. Cancel is on show,
    // yet running out of time counts as not pressed.
    EXPECT_FALSE(frmKavMsg::ShowModal("Patientez", 0, 0.6f, true, false));
    // The lower bound allows the 600 ms timer to fire up to 50 ms early; the upper one is wide so
    // that a loaded machine still passes.
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(FrmKavMsg, longTextGrowsLabelAndWindowOneLineKeepsDesignHeight)
{
    ensureWidgetsApp();
    resetStartupState();
    QPointer<frmKavMsg> shortOne = frmKavMsg::ShowNonModal("Court", 48, 0, false, false);
    QPointer<frmKavMsg> longOne = frmKavMsg::ShowNonModal(
        QString("Un message bien plus long que la largeur du cadre. ").repeated(8), 48, 0, false, false);
    // Opened after the long message to show that its growth does not carry over: the same short
    // text must get the same heights as before.
    QPointer<frmKavMsg> twice = frmKavMsg::ShowNonModal("Court", 48, 0, false, false);
    EXPECT_EQ(shortOne->lblMessage->height(), twice->lblMessage->height());
    EXPECT_EQ(shortOne->height(), twice->height());
    const int growth = longOne->lblMessage->height() - shortOne->lblMessage->height();
    EXPECT_GT(growth, 0);
    // If the label gains 60 pixels, the window must gain 60 as well, not 120.
    EXPECT_EQ(longOne->height() - shortOne->height(), growth) << "the window grows once with the label";
    // An unchanged width means the long text is wrapped onto more lines instead of widening the
    // window.
    EXPECT_EQ(longOne->width(), shortOne->width());
    for (auto *d : {shortOne.data(), longOne.data(), twice.data()})
        d->close();
}
