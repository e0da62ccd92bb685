// Error trace of the drawing routines (see DrawingErrors.h).
#include "drawing/DrawingErrors.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

namespace drawing {
namespace {
// One count for ErreurDessin and AnomalieDessin: whichever reports first is shown and silences the
// other until RazErreursDessin.
int faults = 0;
QString dessinNomme;

void montre(QString texte)
{
    if (!dessinNomme.isEmpty())
        texte += QStringLiteral(", ") + dessinNomme;
    platform::showMessage(platform::programTitle(), texte);
}
} // namespace

void ErreurDessin(const QString &message, int number, int line)
{
    ErreurDessin(message, number, line, {});
}

void ErreurDessin(const QString &message, int number, int line, const QString &objet)
{
    // Counted before the test, so NbErreursDessin includes the faults that are not shown.
    ++faults;
    if (faults > 1)
        return;
    QString texte = message + QString::number(number) + QStringLiteral(" Ligne ") + QString::number(line);
    if (!objet.isEmpty())
        texte += QStringLiteral(", ") + objet;
    montre(texte);
}

void AnomalieDessin(const QString &texte)
{
    if (++faults == 1)
        montre(texte);
}

void AvisDessin(const QString &texte)
{
    // Leaves the fault count alone, so a notice neither uses up the one message shown nor is held
    // back by it.
    montre(texte);
}

QString CiteTexteDessin(const QString &texte)
{
    constexpr qsizetype Extrait = 40;
    // A text of 40 characters is quoted whole; one of 41 keeps 40, loses any spaces at the cut,
    // then gets the ellipsis.
    return QStringLiteral("« %1 »").arg(texte.size() > Extrait ? texte.left(Extrait).trimmed() + QChar(0x2026) : texte);
}

void NommeDessin(const QString &nom)
{
    dessinNomme = nom;
}

int NbErreursDessin()
{
    return faults;
}

void RazErreursDessin()
{
    // The item's name is kept; only NommeDessin changes it.
    faults = 0;
}

} // namespace drawing
