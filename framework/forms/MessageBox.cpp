// The central message box (see MessageBox.h).
#include "framework/forms/MessageBox.h"

#include "framework/StartupState.h"

namespace framework {

// Fills the replacement into the prompt, adds up the style word and passes both to
// platform::showMessage, whose answer code is returned; frm_Message takes the same path.
int frm_MessageBox(const QString &prompt, const QString &replacement, int icon, int buttons, int defaultButton,
                   bool systemModal, int)
{
    QString text = prompt;
    if (text.contains('#'))
        text.replace('#', replacement);
    // The parts are added, not or-ed, so giving the same flag in two arguments yields a different
    // style.
    int style = icon + buttons + defaultButton;
    if (systemModal)
        style += platform::MsgSystemModal;
    return platform::showMessage(TitreApplication, text, style);
}

void frm_Message(const QString &prompt, const QString &replacement, int style, int helpContext)
{
    frm_MessageBox(prompt, replacement, style, 0, 0, false, helpContext);
}

} // namespace framework
