// Saved window geometry in "~KAV.dat": the keys written, and the restore
// against the main form and the screen.
#include "framework/forms/FormServices.h"
#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "framework/forms/WindowGeometry.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/WidgetsApp.h"

#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace framework;

// Every test starts with its own empty temporary folder, so no key is left over from another test.
// The main form is shown at a known place, 700 by 500 at (50, 50), because the centring and edge
// rules are measured against it.
class WindowGeometry : public ::testing::Test
{
protected:
    QApplication *app = ensureWidgetsApp(); // before the widgets below
    QTemporaryDir dir;
    QMainWindow main;
    const QString section = "framework_windowgeometry: Window info";

    void SetUp() override
    {
        resetStartupState();
        FichierPreferences = dir.path() + "/~KAV.dat";
        frm_SetMainFormName("frmMain");
        // The same name as the one registered above, so that this window counts as the main form.
        main.setObjectName("frmMain");
        main.setGeometry(50, 50, 700, 500);
        main.show();
    }
    void TearDown() override
    {
        frm_SetMainFormName(QString());
        resetStartupState();
    }
    // The fallback -99 marks a key that was never written. It has to differ from -1, which is a
    // real stored value for maximised forms.
    double saved(const QString &key)
    {
        return api_ReadIni(IniNumber, FichierPreferences, section, key, "-99").toDouble();
    }
    // Writes the four keys directly, in twips, so that a test can restore positions which no form
    // was ever saved at. Callers multiply pixels by 15.
    void save(const QString &form, int left, int top, int width, int height)
    {
        api_WriteIni(IniNumber, FichierPreferences, section, form + ".Left", left);
        api_WriteIni(IniNumber, FichierPreferences, section, form + ".Top", top);
        api_WriteIni(IniNumber, FichierPreferences, section, form + ".Width", width);
        api_WriteIni(IniNumber, FichierPreferences, section, form + ".Height", height);
    }
};

TEST_F(WindowGeometry, sizableFormRoundTripsInTwips)
{
    QWidget form;
    form.setObjectName("frmListe");
    form.setGeometry(100, 80, 300, 200);
    frm_SauverFenetre(&form);
    EXPECT_FALSE(form.isEnabled());
    // One pixel is 15 twips: 100, 80, 300 and 200 pixels give 1500, 1200, 4500 and 3000.
    EXPECT_EQ(saved("frmListe.Left"), 1500);
    EXPECT_EQ(saved("frmListe.Top"), 1200);
    EXPECT_EQ(saved("frmListe.Width"), 4500);
    EXPECT_EQ(saved("frmListe.Height"), 3000);

    QWidget again;
    again.setObjectName("frmListe");
    // Starts from another geometry, so that only the restore can produce the saved one.
    again.setGeometry(0, 0, 10, 10);
    frm_RestaurerFenetre(&again);
    EXPECT_EQ(again.geometry(), QRect(100, 80, 300, 200));
}

TEST_F(WindowGeometry, fixedDialogSavesAndRestoresOnlyItsPositionAndCentresWithoutOne)
{
    QWidget dialog;
    dialog.setObjectName("frmDialogue");
    // Equal minimum and maximum sizes are what make this a dialog whose size is not worth saving.
    dialog.setFixedSize(200, 100);
    dialog.move(120, 90);
    frm_SauverFenetre(&dialog);
    EXPECT_EQ(saved("frmDialogue.Left"), 1800);
    EXPECT_EQ(saved("frmDialogue.Width"), -99); // not written

    QWidget fresh;
    // No key exists under this name, so the restore has to fall back to centring.
    fresh.setObjectName("frmNeuf");
    fresh.setFixedSize(200, 100);
    frm_RestaurerFenetre(&fresh);
    const QRect m = main.frameGeometry();
    // If the main form has no decoration, this is x = 50 + (700 - 200) / 2 = 300 and y = 50 + (500
    // - 100) / 2 = 250.
    EXPECT_EQ(fresh.geometry(), QRect(m.x() + (m.width() - 200) / 2, m.y() + (m.height() - 100) / 2, 200, 100));
}

TEST_F(WindowGeometry, savedMaximisedFillsTheMainFormOrIsMaximisedWithIt)
{
    QWidget form;
    form.setObjectName("frmListe");
    form.showMaximized();
    frm_SauverFenetre(&form);
    // A maximised form is stored as -1 in all four keys, in place of a position.
    for (const char *key : {"frmListe.Left", "frmListe.Top", "frmListe.Width", "frmListe.Height"})
        EXPECT_EQ(saved(key), -1) << key;

    QWidget normalMain;
    normalMain.setObjectName("frmListe");
    frm_RestaurerFenetre(&normalMain);
    EXPECT_FALSE(normalMain.isMaximized());
    EXPECT_EQ(normalMain.frameGeometry(), main.frameGeometry());

    main.showMaximized();
    QWidget maximisedMain;
    maximisedMain.setObjectName("frmListe");
    frm_RestaurerFenetre(&maximisedMain);
    EXPECT_TRUE(maximisedMain.isMaximized());
}

TEST_F(WindowGeometry, positionsOverTheEdgesAreMovedIn)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const int m = 40;
    const QRect ref = main.frameGeometry();
    // On the main form's left edge: 40 pixels in; over its bottom: 80 pixels down from its top.
    save("frmA", ref.x() * 15, (ref.bottom() - 50) * 15, 100 * 15, 100 * 15);
    QWidget a;
    a.setObjectName("frmA");
    frm_RestaurerFenetre(&a);
    // With an undecorated main form at (50, 50), the saved corner (50, 499) becomes (90, 130), and
    // the size stays 100 by 100.
    EXPECT_EQ(a.geometry(), QRect(ref.x() + m, ref.y() + 2 * m, 100, 100));

    // Wider than the screen: moved to the left margin and narrowed.
    save("frmB", 60 * 15, 60 * 15, (screen.width() + 100) * 15, 100 * 15);
    QWidget b;
    b.setObjectName("frmB");
    frm_RestaurerFenetre(&b);
    // On an 800 pixel wide screen the width becomes 720, which leaves 40 pixels on both sides. The
    // top, 60, already fits and is kept.
    EXPECT_EQ(b.geometry(), QRect(m, 60, screen.width() - 2 * m, 100));
}

TEST_F(WindowGeometry, minimisedFormSavesNothing)
{
    QWidget form;
    form.setObjectName("frmMini");
    form.showMinimized();
    frm_SauverFenetre(&form);
    // The fallback, not -1: a minimised form must not be mistaken for a maximised one.
    EXPECT_EQ(saved("frmMini.Left"), -99);
}
