// The one message box of the three child programs.
//
// Every "#" of the prompt is replaced by the replacement text, so callers
// translate a prompt that names its variable part once ("Fichier '#'
// n'existe pas!") and pass the value beside it. The box shows under the
// application title TitreApplication, through the suite's message sink.
// Callers translate the prompt first; this module translates nothing.
//
// A help context is accepted for the callers' sake but shows no Help button:
// the programs ship no help viewer on this platform.
#pragma once

#include "platform/os/MessageSink.h"

#include <QString>

namespace framework {

// icon, buttons and defaultButton take the message-box style values
// (platform::MsgCritical, MsgYesNo, MsgDefaultButton2...); systemModal adds
// MsgSystemModal. Returns the answer code of the button pressed.
int frm_MessageBox(const QString &prompt, const QString &replacement = QString(), int icon = 0, int buttons = 0,
                   int defaultButton = 0, bool systemModal = false, int helpContext = 0);

// frm_MessageBox with a whole style word (icon + buttons); the answer is dropped.
void frm_Message(const QString &prompt, const QString &replacement = QString(), int style = 0, int helpContext = 0);

} // namespace framework
