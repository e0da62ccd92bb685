// Translation of a whole form when it loads: each control's caption and tool
// tip through trd_Traduire, as its kind calls for.
//
// The controls are walked in creation order (frm_Controles): tool bars give
// their actions' tool tips and texts, tab widgets their tab texts, menu bars
// their menus and actions; lists, edit fields, combo boxes, grids and
// pictures only their tool tips; scroll bars and lines nothing; every other
// control its caption and tool tip. Empty texts are left alone.
#pragma once

class QWidget;

namespace framework {

// Translates the form's captions, tool tips, tab texts, menu and toolbar
// actions, in the order of its controls, then its title (the main form and an
// MDI frame get TitreFenetrePrincipale). A grid's Tab key moves between cells
// when the station flag "S_Log_ToucheTABgridCell" is set.
void trd_TraduireForm(QWidget *form);

} // namespace framework
