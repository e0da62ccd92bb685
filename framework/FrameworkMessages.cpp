// Ready-made messages and the form load step (see FrameworkMessages.h).
#include "framework/FrameworkMessages.h"

#include "framework/forms/FormTranslation.h"
#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"
#include "framework/forms/WindowGeometry.h"
#include "platform/os/ProgramInfo.h"

#include <QtGlobal>

namespace framework {

using namespace platform;

void frm_MsgRefObligatoire()
{
    frm_Message(trd_Traduire(QStringLiteral("Il faut introduire une ref")), QString(), MsgExclamation | MsgOkOnly);
}

void frm_MsgRefExiste(const QString &reference)
{
    // The reference goes in as the replacement so that a "#" in it stays.
    const QString text = trd_Traduire(QStringLiteral("Reference")) + QStringLiteral(": '#' \n\n") +
                         trd_Traduire(QStringLiteral("Cette ref. pas acceptee.")) + '\n' +
                         trd_Traduire(QStringLiteral("Elle est deja pres. dans table"));
    // The "#" between the quotes above is where the reference lands.
    frm_Message(text, reference, MsgExclamation | MsgOkOnly);
}

bool frm_ConfirmerFermeture(bool changed)
{
    // False means that the form may close, so an unchanged form raises no question.
    if (!changed)
        return false;
    const QString text = trd_Traduire(QStringLiteral("KAV:donnees modifiees")) + '\n' +
                         trd_Traduire(QStringLiteral("KAV:fermer quand meme"));
    // Only an explicit Yes gives false and lets the form close; any other answer keeps it open
    // with its changes. The second button, No, is the default, so a hasty Enter loses nothing.
    return frm_MessageBox(text, QString(), MsgExclamation, MsgYesNo, MsgDefaultButton2) != AnswerYes;
}

void frm_MsgLancementDirect()
{
    const QString text = trd_Traduire(QStringLiteral("Le programme")) + QStringLiteral(" '") +
                         platform::programFileName() + QStringLiteral(" ' ") +
                         trd_Traduire(QStringLiteral("peut pas etre lancer en direct")) + QStringLiteral("\n\n") +
                         trd_Traduire(QStringLiteral("Il faut lancer VivoRAD.exe"));
    frm_Message(text, QStringLiteral("VivoRAD.exe"), MsgCritical | MsgOkOnly);
}

void frm_MsgErreurExecution(int errorNumber, const QString &description)
{
    // The number and the description replace the "#" together, on two lines. Passing the
    // description as replacement, not as part of the text, keeps any "#" it holds.
    frm_Message(trd_Traduire(QStringLiteral("Erreur d'execution")) + QStringLiteral("    #"),
                QString::number(errorNumber) + '\n' + description, MsgCritical | MsgOkOnly);
}

void frm_MsgErreurOuvertureBase(const QString &databaseName, int errorNumber, const QString &description)
{
    // The cast keeps the low 16 bits, read as a signed number: 3024 shows as 3024, but 40000 shows
    // as 40000 - 65536 = -25536.
    const QString details = databaseName + QStringLiteral("'\nError number\t: ") +
                            QString::number(qint16(errorNumber)) + QStringLiteral("\nDescription\t: ") + description;
    frm_Message(trd_Traduire(QStringLiteral("Erreur ouverture base donnees")) + QStringLiteral("\n\nData base\t: #"),
                details, MsgCritical | MsgOkOnly);
}

void frm_InitForm(QWidget *form)
{
    // The translation runs first, so the stored geometry is applied to a form that already carries
    // its final texts.
    trd_TraduireForm(form);
    frm_RestaurerFenetre(form);
}

} // namespace framework
