// Saved window geometry: a form's position and size in the per-user
// preferences file, restored the next time it opens, kept on the screen and
// placed against the program's main form.
//
// Section "<executable name>: Window info", keys "<form name>.Left", ".Top",
// ".Width", ".Height" (the form's objectName), numbers in twips; all four are
// -1 for a form closed maximised. Only sizable forms (minimum and maximum size
// differ) save and restore their size.
#pragma once

class QWidget;

namespace framework {

// Saves the form's geometry; the form is disabled first (it is closing). A
// minimised form saves nothing.
void frm_SauverFenetre(QWidget *form);

// Restores the saved geometry: a form saved maximised is maximised when the
// main form is, else fills the main form's rectangle; a form without a saved
// position is centred on the main form (on the screen when there is no main
// form); a form that would stand over the main form's edges or off the screen
// is moved in and, if need be, made smaller.
void frm_RestaurerFenetre(QWidget *form);

} // namespace framework
