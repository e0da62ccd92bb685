// Form services on small Qt forms: the progress bar over a panel, the walk of
// a form's controls, rescaling, the MDI child caption, Escape and positions.
#include "framework/data/DataLayerLink.h"
#include "framework/forms/FormServices.h"
#include "framework/forms/PictureBox.h"
#include "framework/StartupState.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/WidgetsApp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace framework;

// Runs each test with a QApplication and with the startup state, the data layer link and the main
// form's name back at their defaults. The tests set globals such as TwipsParPixelEcranX and
// VersionTexte, which would otherwise change the sizes and captions seen by the next one. Most
// forms here live on the stack and delete their child controls with them.
class FormServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureWidgetsApp();
        resetStartupState();
        resetDataLayerLink();
        NomFormePrincipale.clear();
    }
    void TearDown() override { resetStartupState(); }
};

TEST_F(FormServices, progressBarLiesOverTheSecondPanel)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel("Veuillez patientier..."));
    auto *status = new QStatusBar;
    layout->addWidget(status);
    status->addWidget(new QLabel("panel one"), 1);
    auto *second = new QLabel("panel two");
    status->addWidget(second, 2);
    status->addPermanentWidget(new QLabel("three"));
    auto *bar = new QProgressBar(&form);
    bar->hide();
    form.resize(400, 120);
    // The layout gives the panels their places only once the form is shown.
    form.show();

    // Panels are counted from 1, so 2 is the label held in second.
    frm_PlacerProgressBar(bar, status, 2);
    const QRect panel = second->geometry();
    // The bar is 6 pixels narrower than its panel, so a narrower panel would leave no width to
    // compare.
    ASSERT_GT(panel.width(), 6);
    // The bar is a child of the form, not of the status bar, hence the mapping. A panel at left
    // 130, 200 wide, in a status bar 22 high gives a bar at 133, 4 from the bar's corner, 194 wide
    // and 16 high.
    const QRect expected(status->mapTo(&form, QPoint(panel.left() + 3, 4)),
                         QSize(panel.width() - 6, status->height() - 6));
    EXPECT_EQ(bar->geometry(), expected);

    // A bar without a parent becomes the status bar's child.
    QProgressBar loose;
    // The loose bar is declared after the form and so destroyed first; it leaves its new parent
    // before the form deletes the status bar.
    frm_PlacerProgressBar(&loose, status, 1);
    EXPECT_EQ(loose.parentWidget(), status);
}

TEST_F(FormServices, controlsWalkSkipsInnerPartsAndEntersTabPages)
{
    QWidget form;
    auto *combo = new QComboBox(&form);
    // An editable combo box has a line edit inside, and a tab widget has a tab bar and a page
    // stack. None of these may appear in the list.
    combo->setEditable(true);
    auto *tabs = new QTabWidget(&form);
    auto *page = new QWidget;
    auto *inPage = new QPushButton("Valider", page);
    tabs->addTab(page, "Page");
    auto *group = new QGroupBox("Cadre", &form);
    auto *inGroup = new QLabel("Nom", group);
    const QList<QWidget *> controls = frm_Controles(&form);
    // Each container comes before its content, and siblings in the order they were created.
    EXPECT_EQ(controls, QList<QWidget *>({combo, tabs, page, inPage, group, inGroup}));
}

TEST_F(FormServices, rescaleFollowsTwipsPerPixel)
{
    QWidget form;
    auto *label = new QLabel("Nom", &form);
    label->setGeometry(30, 60, 90, 30);
    QFont font = label->font();
    font.setPointSizeF(9);
    label->setFont(font);
    auto *combo = new QComboBox(&form);
    combo->setGeometry(30, 90, 120, 24);
    auto *box = new PictureBox(&form);
    box->setGeometry(0, 0, 30, 30);
    auto *button = new QPushButton("OK", &form);
    button->setGeometry(150, 150, 60, 24);
    form.setGeometry(10, 10, 300, 300);

    frm_AdapterGrandesPolices(&form, true); // 15 twips per pixel: nothing
    EXPECT_EQ(label->geometry(), QRect(30, 60, 90, 30));

    // The base is 15 twips per pixel, so widths grow by 20/15 and heights shrink by 10/15.
    TwipsParPixelEcranX = 20;
    TwipsParPixelEcranY = 10;
    frm_AdapterGrandesPolices(&form, false);
    // 30 and 90 become 40 and 120 across; 60 and 30 become 40 and 20 down.
    EXPECT_EQ(label->geometry(), QRect(40, 40, 120, 20));
    // The font follows the horizontal factor: 9 * 20 / 15 = 12.
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);
    EXPECT_EQ(combo->geometry(), QRect(40, 60, 160, 24)); // height untouched
    EXPECT_EQ(box->geometry(), QRect(0, 0, 40, 20));
    // The push button is not among the controls that are rescaled.
    EXPECT_EQ(button->geometry(), QRect(150, 150, 60, 24));
    EXPECT_EQ(form.size(), QSize(300, 300)); // only with alsoForm
}

TEST_F(FormServices, mdiChildCaptionAndMinimumSize)
{
    VersionTexte = "v9.4.0";
    QMainWindow main;
    main.setObjectName("frmPrincipal");
    main.setWindowTitle("KAV");
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    EXPECT_EQ(frm_FormePrincipale(), &main); // an MDI frame is the main form

    auto *child = area->addSubWindow(new QWidget);
    child->setWindowTitle("Projets");
    child->resize(100, 100);
    child->show();
    child->showMaximized();
    EXPECT_FALSE(frm_AjusterEnfantMDI(child, 3000, 3000));
    // A maximized child shows the main caption, the version and its own title in brackets. Its
    // size is left alone, hence the false.
    EXPECT_EQ(child->windowTitle(), "KAV - v9.4.0 - [Projets]");

    child->showNormal();
    child->resize(100, 300);
    // 3000 twips / 15 = 200 pixels: the width of 100 is raised to it, the height of 300 already
    // exceeds it. True reports that the size changed, so the repeated call below returns false.
    EXPECT_TRUE(frm_AjusterEnfantMDI(child, 3000, 3000)); // 200 x 200 pixels
    EXPECT_EQ(child->size(), QSize(200, 300));
    EXPECT_EQ(child->windowTitle(), "Projets");
    EXPECT_FALSE(frm_AjusterEnfantMDI(child, 3000, 3000));
}

TEST_F(FormServices, escapeClosesUnlessAListKeepsIt)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *list = new QListWidget(&form);
    form.show();
    // Keyboard focus only takes effect in the active window.
    QApplication::setActiveWindow(&form);

    // With a list focused the key is left at 27 for the list to use, and the form stays open.
    list->setFocus();
    int key = 27;
    frm_EchapFerme(&form, key, false);
    EXPECT_EQ(key, 27);
    EXPECT_TRUE(form.isVisible());

    edit->setFocus();
    frm_EchapFerme(&form, key, true); // noClose
    EXPECT_TRUE(form.isVisible());
    key = 13;
    frm_EchapFerme(&form, key, false);
    EXPECT_TRUE(form.isVisible());
    key = 27;
    frm_EchapFerme(&form, key, false);
    // The key is passed by reference and set to 0 once used, so it is not handled a second time.
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormServices, absolutePositionAddsContainersAndTheBorder)
{
    QWidget form;
    auto *outer = new QGroupBox(&form);
    outer->move(10, 20);
    auto *inner = new QWidget(outer);
    inner->move(5, 6);
    auto *control = new QLabel("x", inner);
    control->move(100, 100);
    int x = 0, y = 0;
    frm_PositionAbsolue(&form, control, x, y);
    // Only the containers count, not the control's own 100: 10 + 5 + 1 for the border is 16
    // pixels, or 240 twips. Down it is 20 + 6 + 2 = 28 pixels, or 420 twips.
    EXPECT_EQ(x, (10 + 5 + 1) * 15);
    EXPECT_EQ(y, (20 + 6 + 2) * 15);
}

TEST_F(FormServices, enableAndDisableEveryControlThenTheForm)
{
    QWidget form;
    auto *group = new QGroupBox(&form);
    auto *inGroup = new QPushButton("a", group);
    auto *edit = new QLineEdit(&form);
    frm_ActiverControles(&form, false, true);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(inGroup->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    // The form must stay enabled: Qt reports a child as disabled whenever one of its parents is.
    EXPECT_TRUE(form.isEnabled());
    // Enabling the container frees what lies in it and leaves the edit field outside as it was.
    frm_ActiverConteneur(&form, group, true);
    EXPECT_TRUE(inGroup->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
}
