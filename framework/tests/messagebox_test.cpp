// The central message box and the busy counter.
#include "framework/forms/BusyCursor.h"
#include "framework/forms/MessageBox.h"
#include "framework/StartupState.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/WidgetsApp.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace platform;

namespace {

// Checks the text, title and style that the message box calls hand to the message sink, and the
// counter behind the busy cursor. A Recorder stands in for the user: while it lives, messages are
// kept in seen and get answer as their reply, and its destructor removes the sink. The cursor
// counter belongs to the process, so its test resets it at the start and at the end.
struct Recorder {
    QList<Message> seen;
    int answer = AnswerOk;
    Recorder()
    {
        setMessageSink([this](const Message &m) {
            seen << m;
            return answer;
        });
    }
    ~Recorder() { setMessageSink({}); }
};

} // namespace

// The title comes from the startup state, reset first so that it is KAV. Both # signs take the one
// replacement, and a text without # ignores it.
TEST(MessageBox, everyHashTakesTheReplacementAndTheTitleIsTheApplications)
{
    resetStartupState();
    Recorder r;
    frm_MessageBox("Fichier '#' n'existe pas!", "/data/SaiNOX.MDB");
    frm_MessageBox("# et #", "x");
    frm_MessageBox("Sans variable", "ignored");
    frm_Message("100 %", "x", MsgExclamation);
    ASSERT_EQ(r.seen.size(), 4);
    EXPECT_EQ(r.seen[0].text, "Fichier '/data/SaiNOX.MDB' n'existe pas!");
    EXPECT_EQ(r.seen[0].title, "KAV");
    EXPECT_EQ(r.seen[1].text, "x et x");
    EXPECT_EQ(r.seen[2].text, "Sans variable");
    EXPECT_EQ(r.seen[3].text, "100 %");
    EXPECT_EQ(r.seen[3].style, MsgExclamation);
}

// Icon, buttons, default button and modal flag are joined into one style; the last argument, 0 or
// 12, leaves no trace in it.
TEST(MessageBox, styleIsIconButtonsDefaultAndModalityAndTheAnswerComesBack)
{
    Recorder r;
    r.answer = AnswerNo;
    EXPECT_EQ(frm_MessageBox("?", "", MsgExclamation, MsgYesNo, MsgDefaultButton2, false, 0), AnswerNo);
    frm_MessageBox("!", "", MsgCritical, MsgRetryCancel, 0, true, 12);
    ASSERT_EQ(r.seen.size(), 2);
    EXPECT_EQ(r.seen[0].style, MsgExclamation | MsgYesNo | MsgDefaultButton2);
    EXPECT_EQ(r.seen[1].style, MsgCritical | MsgRetryCancel | MsgSystemModal);
    // The default sink answers a box's default button.
    setMessageSink({});
    EXPECT_EQ(frm_MessageBox("?", "", MsgQuestion, MsgYesNo, MsgDefaultButton2), AnswerNo);
}

TEST(BusyCursor, nestedSectionsKeepTheHourglassUntilTheOutermostEnds)
{
    ensureWidgetsApp();
    frm_SablierReset();
    frm_SablierOn(false);
    frm_SablierOn(true); // already busy: stays the hourglass
    EXPECT_EQ(CompteurSablier, 2);
    EXPECT_EQ(frm_PointeurEcran(), PointeurSablier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frm_SablierOff();
    EXPECT_EQ(frm_PointeurEcran(), PointeurSablier);
    frm_SablierOff();
    EXPECT_EQ(frm_PointeurEcran(), PointeurDefaut);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // One end too many leaves the count at 0, not -1, so the next section still shows its cursor.
    frm_SablierOff();
    EXPECT_EQ(CompteurSablier, 0);

    // The arrow with hourglass gives way to the full hourglass when a nested section asks for it;
    // the reverse was refused above.
    frm_SablierOn(true);
    EXPECT_EQ(frm_PointeurEcran(), PointeurFlecheSablier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    frm_SablierOn(false);
    EXPECT_EQ(frm_PointeurEcran(), PointeurSablier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frm_SablierReset();
    EXPECT_EQ(CompteurSablier, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The forced count is 10001, so 100 ends leave 9901 and the hourglass stays until
    // frm_SablierReset.
    frm_SablierForce();
    EXPECT_EQ(CompteurSablier, 10001);
    for (int i = 0; i < 100; ++i)
        frm_SablierOff();
    EXPECT_EQ(frm_PointeurEcran(), PointeurSablier);
    frm_SablierReset();
}
