// Services that every form of the three child programs uses: the main form,
// the progress bar placed over a status-bar panel, rescaling for screens
// whose twips per pixel differ from 15, the minimum size and caption of an
// MDI child, enabling and disabling controls, Escape to close, absolute
// positions and drag pointers, list refresh and the program icon.
//
// A form is a QWidget window (or an MDI sub-window); a control is any widget
// below it. Geometry in twips is pixels times TwipsParPixelEcranX/Y. A panel
// of a status bar is one of the widgets added to it (addWidget or
// addPermanentWidget), numbered from 1 in the order they were added.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QCheckBox;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace framework {

// The controls of a form in creation order, depth first: the widgets below it,
// without the inner parts of compound controls (a combo box's edit field, a
// scroll area's scroll bars, a tab widget's tab bar) and without MDI children,
// which are forms of their own.
QList<QWidget *> frm_Controles(QWidget *form);

// A form's left, top, width and height in twips, frame included (a window's
// outer rectangle); and the form moved and sized to such a rectangle.
QRect frm_RectangleTwips(const QWidget *form);
void frm_PlacerTwips(QWidget *form, const QRect &twips);

// Name of the program's main form (its objectName).
extern QString NomFormePrincipale;
void frm_SetMainFormName(const QString &name);

// The open forms: top-level windows (popups and tool tips excluded).
QList<QWidget *> frm_FormesOuvertes();
// Index among frm_FormesOuvertes() of the first form named NomFormePrincipale
// or holding an MDI area; -1 when none.
int frm_IndexFormPrincipale();
// That form, or nullptr.
QWidget *frm_FormePrincipale();

// Moves the bar over the panel: 3 pixels in from the panel's left, 4 below
// the status bar's top, 6 pixels narrower than the panel and 6 lower than
// the bar. The bar becomes a child of the status bar when it was not below it.
void frm_PlacerProgressBar(QProgressBar *bar, QStatusBar *statusBar, int panel);

// Rescales the controls (and the form with alsoForm) by TwipsParPixelEcran / 15.
void frm_AdapterGrandesPolices(QWidget *form, bool alsoForm);

// A maximised child gets the caption "<main caption> - <version> - [<caption>]";
// a normal child smaller than the minimum (twips) is enlarged and loses that
// decoration. True when the form was enlarged.
bool frm_AjusterEnfantMDI(QWidget *form, int minimumWidth, int minimumHeight);

// Enables or disables every control of the form, then sets the form itself.
void frm_ActiverControles(QWidget *form, bool enabled, bool formEnabled);
// Enables or disables the controls inside the container, then the container.
void frm_ActiverConteneur(QWidget *form, QWidget *container, bool enabled);

// Key-press handling: Escape (27) closes the form unless noClose is set or the
// focused control uses the key itself (an open drop-down, a list, a tree);
// keyCode becomes 0 when the form closes.
void frm_EchapFerme(QWidget *form, int &keyCode, bool noClose);

// Adds the positions of the control's containers up to the form to x and y
// (twips), then one pixel to x and two to y.
void frm_PositionAbsolue(QWidget *form, QWidget *control, int &x, int &y);

// Drag feedback: states 0 (enter) and 2 (over) show "no drop", 1 (leave) the
// default pointer.
void frm_SetControlPointer(QWidget *control, int dragState);

// Repaints the form's lists, trees, grids and picture boxes.
void frm_RafraichirListes(QWidget *form);

// The program folder's "Icone.Ico" as the form's icon, when it exists.
void frm_ChargerIcone(QWidget *form);

// True when the check box is checked (not partly).
bool dv_CaseCochee(const QCheckBox *box);

} // namespace framework
