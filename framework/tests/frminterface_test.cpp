// The shared start-up window: the order of its steps, the progress bar's
// placement, and that every way a run ends goes through the unload path
// (which writes the window's position into the hand-over file and signals
// the parent) exactly once.
#include "framework/forms/frmInterface.h"

#include "datalayer/schema/Fixture.h"
#include "framework/data/DataLayerLink.h"
#include "framework/Handover.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/tests/support/WidgetsApp.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace framework;

namespace {

// Gives each test a caption database, a private hand-over file and recorders for steps, messages
// and end codes, so that a whole run of the window can be checked afterwards.
class FrmInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is built, so this precedes every
        // frmInterface.
        ensureWidgetsApp();
        resetHandover();
        resetDataLayerLink();
        resetStartupState();
        resetTranslation();
        // The window is translated at load: English captions.
        const QString captions = fx.create(schema::Kind::Captions);
        // The second caption has no dots, yet the label is expected to read "Please wait...", so
        // they are added outside the table lookup.
        fx.insert(
            captions, "tbl_ENG_GBR",
            {{{"tRefTraduction", "Interface"}, {"tTraduction", "Link"}, {"tFonctionLogiciel", "I"}},
             {{"tRefTraduction", "Veuillez patientier"}, {"tTraduction", "Please wait"}, {"tFonctionLogiciel", "I"}}});
        CheminMdb = QFileInfo(captions).absolutePath() + "/";
        LangueEcran = 5;
        CheminTmp = tmp.path() + '/';
        // Has to follow the assignment of CheminTmp, so that the hand-over file lies in this
        // test's own folder.
        ph_SetProcFileName();
        // Answers each message with its default, so no box waits for a user during the test.
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m.text;
            return platform::defaultAnswer(m.style);
        });
        platform::setEndHook([this](int code) { ends << code; });
    }

    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture and are removed before its members are
        // destroyed.
        platform::setEndHook({});
        platform::setMessageSink({});
        resetHandover();
        resetTranslation();
    }

    // A program whose steps note themselves in `steps`.
    ProgrammeEnfant program(std::function<void(frmInterface &)> driver)
    {
        ProgrammeEnfant p;
        // This number is passed to nomInterface, which is why the expected steps contain "name 8".
        p.numeroInterface = 8;
        p.initialiser = [this] { steps << "init"; };
        p.nomInterface = [this](int n) {
            steps << QString("name %1").arg(n);
            return QStringLiteral("Tarifs");
        };
        p.traiter = std::move(driver);
        p.fermer = [this] { steps << "close"; };
        return p;
    }

    // Looks only for the presence of the State key, not its value. The key is written on the
    // unload path, so it serves as the trace of that path.
    bool positionSaved() const
    {
        return platform::readIniValue(FichierProcessus, "Process position", "State").has_value();
    }

    schema::Fixture fx;
    QTemporaryDir tmp;
    QStringList steps;
    QStringList messages;
    QList<int> ends;
};

} // namespace

TEST_F(FrmInterfaceTest, runsStartupThenDriverThenUnloadWithTheBarPlacedInThe2ndPanel)
{
    bool barHiddenBeforePlacing = false;
    ProgrammeEnfant p = program([&](frmInterface &form) {
        steps << "driver";
        EXPECT_EQ(form.windowTitle(), "Link : Tarifs");
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.pgbInterface->isVisible());
        EXPECT_EQ(form.lblInterface->text(), "Please wait...");
        // The bar lies inside the second panel of the status bar.
        const auto panels = form.sbrInterface->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        // A failed ASSERT leaves only this lambda, not the test: it keeps panels[1] from being
        // read, and the run then goes on to its closing.
        ASSERT_GE(panels.size(), 2);
        // The panel's geometry is relative to the status bar, so the bar's corner is mapped into
        // the same coordinates before the two are compared.
        const QRect bar(form.pgbInterface->mapTo(form.sbrInterface, QPoint(0, 0)), form.pgbInterface->size());
        EXPECT_TRUE(panels[1]->geometry().contains(bar.center())) << bar.x() << "," << bar.y();
        form.setPanneau(1, "REF-1");
        EXPECT_EQ(form.panneau(1), "REF-1");
    });
    // The initialiser receives no window, so it reaches it through this pointer. That works
    // because it runs inside executer(), after `self` is set, and not in the constructor.
    frmInterface *self = nullptr;
    p.initialiser = [&] {
        steps << "init";
        barHiddenBeforePlacing = self->pgbInterface->isHidden();
    };
    frmInterface form(p);
    self = &form;

    EXPECT_EQ(form.executer(), 0);
    EXPECT_EQ(steps, QStringList({"init", "name 8", "driver", "close"}));
    EXPECT_TRUE(barHiddenBeforePlacing);
    EXPECT_TRUE(form.decharge());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(positionSaved());
    // An ordinary finish returns 0 without calling the end hook.
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(FrmInterfaceTest, everyKindOfEndGoesThroughTheUnloadPathOnce)
{
    // `code` is what executer() returns, and `ends` holds the codes that reached the end hook.
    // They differ for an escaped exception, which returns 1 and shows one message but never calls
    // the hook.
    struct Case {
        const char *name;
        std::function<void(frmInterface &)> driver;
        bool endInClosing;
        int code;
        QList<int> ends;
        int messages;
    };
    const Case cases[] = {
        {"program ends inside the driver", [](frmInterface &) { platform::endProgram(3); }, false, 3, {3}, 0},
        {"error escapes the driver", [](frmInterface &) { throw std::runtime_error("disque plein"); }, false, 1, {}, 1},
        {"program ends inside a closing", [](frmInterface &) {}, true, 4, {4}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the records of the previous case are emptied first.
        steps.clear();
        ends.clear();
        messages.clear();
        // Removing the file makes positionSaved() prove that this case wrote it, not an earlier
        // one.
        QFile::remove(FichierProcessus);
        ProgrammeEnfant p = program(c.driver);
        if (c.endInClosing)
            p.fermer = [this] {
                steps << "close";
                platform::endProgram(4);
            };
        frmInterface form(p);
        EXPECT_EQ(form.executer(), c.code);
        // In the third case the closing step itself ends the program, and it still must not be run
        // a second time.
        EXPECT_EQ(steps.count("close"), 1);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_TRUE(positionSaved());
        // The hook of the caller is back in place.
        EXPECT_THROW(platform::endProgram(9), platform::ProgramEnded);
        // The 9 arrives in the fixture's own list. This comes after the comparison with c.ends
        // because it adds an entry.
        EXPECT_EQ(ends.last(), 9);
    }
}

TEST_F(FrmInterfaceTest, startupFailureBeforeTheWindowShowsStillUnloads)
{
    ProgrammeEnfant p = program([this](frmInterface &) { steps << "driver"; });
    // Replaces the step that would note "init". Ending here skips the name and the driver, which
    // leaves "close" as the only step.
    p.initialiser = [] { platform::endProgram(2); };
    frmInterface form(p);
    EXPECT_EQ(form.executer(), 2);
    EXPECT_EQ(steps, QStringList({"close"}));
}
