// A small Qt form translated whole, and the ready-made messages built from
// translated keys.
#include "framework/forms/FormServices.h"
#include "framework/forms/FormTranslation.h"
#include "framework/FrameworkMessages.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/CaptionsFixture.h"
#include "support/WidgetsApp.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace framework;

// Adds the captions these tests need to those of the base fixture, which also supplies the
// recorded messages and the answer given to a question. Tests build a form or call a ready-made
// message, then compare the texts with the inserted rows. SetUp calls the base first, because fx
// and captionsPath are used right after; TearDown clears the main form's name before handing over
// to the base.
class FormTranslation : public CaptionsFixture
{
protected:
    void SetUp() override
    {
        ensureWidgetsApp();
        CaptionsFixture::SetUp();
        fx.insert(captionsPath, "tbl_ENG_GBR",
                  {row("Valider", "OK"), row("Projet", "Project"), row("Aide sur le nom", "Help on the name"),
                   row("Edition", "Edit"), row("Couper", "Cut"), row("Interface", "Interface (EN)"),
                   row("Il faut introduire une ref", "A reference is required"), row("Reference", "Reference"),
                   row("KAV:donnees modifiees", "Data changed"), row("KAV:fermer quand meme", "Close anyway?"),
                   row("Erreur ouverture base donnees", "Cannot open the database")});
        language(5);
        flag = false;
        // The lambda reads flag at the time of the call, so a test can switch it between two
        // translations. Other names get an invalid QVariant.
        sys_FlagGet = [this](const QString &name) {
            return name == "S_Log_ToucheTABgridCell" ? QVariant(flag) : QVariant();
        };
    }
    void TearDown() override
    {
        frm_SetMainFormName(QString());
        CaptionsFixture::TearDown();
    }
    bool flag = false;
};

TEST_F(FormTranslation, captionsToolTipsTabsActionsAndTitle)
{
    QMainWindow form;
    form.setObjectName("frmInterface");
    form.setWindowTitle("Interface");
    auto *menu = form.menuBar()->addMenu("Edition");
    QAction *cut = menu->addAction("Couper");
    auto *tools = form.addToolBar("outils");
    QAction *save = tools->addAction("Enregistrer");
    save->setToolTip("Fichier");
    auto *central = new QWidget;
    form.setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    auto *label = new QLabel("Nom:");
    auto *star = new QLabel("*Fichier");
    auto *button = new QPushButton("Valider");
    button->setToolTip("Aide sur le nom");
    auto *edit = new QLineEdit("Fichier"); // its text is data, never translated
    edit->setToolTip("Nom");
    auto *combo = new QComboBox;
    combo->addItem("Fichier");
    combo->setToolTip("Projet");
    auto *group = new QGroupBox("Projet");
    auto *tabs = new QTabWidget;
    auto *page = new QWidget;
    auto *inPage = new QLabel("Quitter...", page);
    tabs->addTab(page, "Fichier");
    tabs->addTab(new QWidget, "Inconnu");
    auto *grid = new QTableView;
    // Adding the widgets to the layout makes them children of the form; without a parent they
    // would be neither found by the walk nor deleted with it.
    for (QWidget *w : std::initializer_list<QWidget *>{label, star, button, edit, combo, group, tabs, grid})
        layout->addWidget(w);

    flag = true;
    trd_TraduireForm(&form);

    EXPECT_EQ(form.windowTitle(), "Interface (EN)");
    EXPECT_EQ(menu->title(), "Edit");
    EXPECT_EQ(cut->text(), "Cut");
    EXPECT_EQ(save->text(), "Save");
    EXPECT_EQ(save->toolTip(), "File");
    EXPECT_EQ(label->text(), "Name :");
    // A leading star marks a text to be left alone: only the star is removed, while the tab with
    // the same word becomes File.
    EXPECT_EQ(star->text(), "Fichier");
    EXPECT_EQ(button->text(), "OK");
    EXPECT_EQ(button->toolTip(), "Help on the name");
    EXPECT_EQ(edit->text(), "Fichier");
    EXPECT_EQ(edit->toolTip(), "Name  ");
    // Items of a combo box are data like the text of an edit field; only the tooltip is
    // translated.
    EXPECT_EQ(combo->itemText(0), "Fichier");
    EXPECT_EQ(combo->toolTip(), "Project");
    EXPECT_EQ(group->title(), "Project");
    EXPECT_EQ(tabs->tabText(0), "File");
    // A text without a translation stays as it is.
    EXPECT_EQ(tabs->tabText(1), "Inconnu");
    // The label sits on a tab page, so this also shows that the pages are entered.
    EXPECT_EQ(inPage->text(), "Quitter (BE)");
    EXPECT_TRUE(grid->tabKeyNavigation());

    // The main form takes the main title instead of its own.
    flag = false;
    // The name is compared with the form's object name, set at the top of the test.
    frm_SetMainFormName("frmInterface");
    trd_TraduireForm(&form);
    EXPECT_EQ(form.windowTitle(), "KAV");
    // QTableView starts with Tab navigation on, so this second pass shows that the flag is applied
    // in both directions.
    EXPECT_FALSE(grid->tabKeyNavigation());
}

TEST_F(FormTranslation, readyMessagesJoinTranslatedKeys)
{
    frm_MsgRefObligatoire();
    frm_MsgRefExiste("A#12");
    frm_MsgErreurOuvertureBase("/data/SaiNOX.MDB", 0x80004005, "Unrecognized database format");
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].text, "A reference is required");
    EXPECT_EQ(messages[0].style, platform::MsgExclamation);
    // The reference is put in unchanged between quotes. The French sentences have no row in the
    // set inserted above and come out as they are.
    EXPECT_EQ(messages[1].text, "Reference: 'A#12' \n\nCette ref. pas acceptee.\nElle est deja pres. dans table");
    // Only the low 16 bits of the error number are shown: 0x80004005 gives 0x4005, which is 16389.
    EXPECT_EQ(messages[2].text, "Cannot open the database\n\nData base\t: /data/SaiNOX.MDB'\nError number\t: 16389\n"
                                "Description\t: Unrecognized database format");
    EXPECT_EQ(messages[2].style, platform::MsgCritical);
}

TEST_F(FormTranslation, closingConfirmationAsksOnlyWhenChanged)
{
    // True means that the form stays open. Without changes there is nothing to lose, so no
    // question is asked.
    EXPECT_FALSE(frm_ConfirmerFermeture(false));
    EXPECT_TRUE(messages.isEmpty());
    // The reply has to be set before the call that asks. Yes lets the form close and returns
    // false; No keeps it open and returns true.
    answer = platform::AnswerYes;
    EXPECT_FALSE(frm_ConfirmerFermeture(true));
    answer = platform::AnswerNo;
    EXPECT_TRUE(frm_ConfirmerFermeture(true));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "Data changed\nClose anyway?");
    // The second button of a Yes/No box is No, so pressing Enter without reading keeps the form
    // and its changes.
    EXPECT_EQ(messages[0].style, platform::MsgExclamation | platform::MsgYesNo | platform::MsgDefaultButton2);
}
