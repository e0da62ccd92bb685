// Ready-made messages of the framework, each assembled from translated keys
// (each key passed alone through trd_Traduire) and untranslated pieces; and
// frm_InitForm, the load step of a form (translate, then restore geometry).
#pragma once

#include <QString>

class QWidget;

namespace framework {

// "Il faut introduire une ref" (exclamation).
void frm_MsgRefObligatoire();
// "Reference: '<reference>' ..." refused as already present (exclamation).
void frm_MsgRefExiste(const QString &reference);
// Asks whether to close despite changes (Yes/No, No by default) when changed
// is set; true when the form must stay open. False at once when nothing changed.
bool frm_ConfirmerFermeture(bool changed);
// The program cannot be started directly: it is started by the main
// application (critical).
void frm_MsgLancementDirect();
// A run-time error: its number and description (critical).
void frm_MsgErreurExecution(int errorNumber, const QString &description);
// A database opened on the desktop engine that failed: its name, the error
// number (as a 16-bit number) and description (critical).
void frm_MsgErreurOuvertureBase(const QString &databaseName, int errorNumber, const QString &description);

// trd_TraduireForm, then frm_RestaurerFenetre.
void frm_InitForm(QWidget *form);

} // namespace framework
