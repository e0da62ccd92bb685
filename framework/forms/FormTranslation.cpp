// Translation of a whole form (see FormTranslation.h).
#include "framework/forms/FormTranslation.h"

#include "framework/forms/ControlText.h"
#include "framework/data/DataLayerLink.h"
#include "framework/forms/FormServices.h"
#include "framework/forms/PictureBox.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

namespace framework {
namespace {

// Translates a form's texts in place: trd_TraduireForm takes the controls from frm_Controles,
// translateControl picks by Qt kind which texts to change, and trd_Traduire supplies the new ones.
// The kinds with special handling are tested first and return, so the general caption and tool tip
// step sees only the rest. The source text is whatever the control shows at that moment, so a
// second pass would feed translated text to trd_Traduire.
void translateToolTip(QWidget *w)
{
    const QString tip = w->toolTip();
    if (!tip.isEmpty())
        w->setToolTip(trd_Traduire(tip));
}

void translateCaption(QObject *control)
{
    QString caption;
    if (lireCaption(control, caption) && !caption.isEmpty())
        ecrireCaption(control, trd_Traduire(caption));
}

// A menu's title and, below it, every action's text and submenu.
void translateMenu(QMenu *menu)
{
    translateCaption(menu);
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // A submenu's title is also the text of the action that opens it, so translating both
        // would pass the same text through trd_Traduire twice.
        if (action->menu())
            translateMenu(action->menu());
        else
            translateCaption(action);
    }
}

bool isLine(const QWidget *w)
{
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Controls whose only translatable text is their tool tip.
bool toolTipOnly(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           dynamic_cast<const PictureBox *>(w) || (label && !label->pixmap().isNull());
}

void translateControl(QWidget *w)
{
    if (auto *bar = qobject_cast<QToolBar *>(w)) {
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // The tool tip has to come before the caption: an action with no tip of its own
            // reports its text as the tip, which would already be translated if the order were
            // reversed.
            if (!action->toolTip().isEmpty())
                action->setToolTip(trd_Traduire(action->toolTip()));
            translateCaption(action);
        }
        return;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        // Only the tab texts are handled here; the controls on the pages are separate entries in
        // the frm_Controles list.
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->tabText(i).isEmpty())
                tabs->setTabText(i, trd_Traduire(tabs->tabText(i)));
        return;
    }
    // Menus are popup windows, so frm_Controles does not list them; they are reached only through
    // their menu bar.
    if (auto *menus = qobject_cast<QMenuBar *>(w)) {
        for (QAction *action : menus->actions()) {
            if (action->menu())
                translateMenu(action->menu());
            else if (!action->isSeparator())
                translateCaption(action);
        }
        return;
    }
    if (qobject_cast<QScrollBar *>(w) || isLine(w))
        return;
    if (toolTipOnly(w)) {
        translateToolTip(w);
        // sys_FlagGet is tested before the call because it may not be set; the Tab key then does
        // not move between cells.
        if (auto *grid = qobject_cast<QTableView *>(w))
            grid->setTabKeyNavigation(sys_FlagGet && sys_FlagGet(QStringLiteral("S_Log_ToucheTABgridCell")).toBool());
        return;
    }
    translateCaption(w);
    translateToolTip(w);
}

bool isMdiFrame(const QWidget *form)
{
    const auto *main = qobject_cast<const QMainWindow *>(form);
    return main && qobject_cast<QMdiArea *>(main->centralWidget());
}

} // namespace

void trd_TraduireForm(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *control : frm_Controles(form))
        translateControl(control);
    // The empty-name test keeps a form without an objectName from passing as the main form when no
    // name is set.
    const bool mainForm = !NomFormePrincipale.isEmpty() && form->objectName() == NomFormePrincipale;
    if (mainForm || isMdiFrame(form))
        form->setWindowTitle(TitreFenetrePrincipale);
    else if (!form->windowTitle().isEmpty())
        form->setWindowTitle(trd_Traduire(form->windowTitle()));
}

} // namespace framework
