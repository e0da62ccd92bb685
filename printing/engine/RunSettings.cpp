// The print engine's settings read once per run (see RunSettings.h).
#include "printing/engine/RunSettings.h"

#include "datalayer/startup/Folders.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <algorithm>
#include <cmath>

namespace printing {

// Fills the globals that hold a run's print settings and translated texts. LireReglagesRun and
// LireTextesRun do so, each behind its own flag, so that later calls return at once. Margins and
// font name pass through checking readers, which either return the setting or show a message
// through direHorsLimites and return the default given by the caller. PrecisionMontant uses the
// same readers but keeps nothing, so it reads its flag again, and may show its message again, at
// each call. resetRunSettings empties the values together with the flags.
MargesCm ReglagesMarges;
QString PoliceDocument;
int ModeZoomPrefere = 0;
QString NomSociete;
TextesImpressionRun TextesImpression;
QString FichierProfilImprimante;

namespace {

bool reglagesLus = false;
bool textesLus = false;

// The whole literal is the key handed to trd_Traduire, placeholders such as %d included, so
// editing one changes what is looked up.
QString traduire(const char *cle)
{
    return framework::trd_Traduire(QString::fromUtf8(cle));
}

// A company setting outside what a page can hold: said, naming the file,
// the key and the value, and the installation's default taken instead.
void direHorsLimites(const char *nom, const QString &valeur, const QString &limites, const QString &defaut)
{
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Le réglage %1 du fichier %2 vaut « %3 » : %4. La valeur par défaut %5 est "
                                         "utilisée.")
                              .arg(QLatin1String(nom), datalayer::FichierSoc, valeur, limites, defaut),
                          platform::MsgOkOnly | platform::MsgExclamation);
}

// A company setting read as a number: its text in `texte`; NaN when it is
// neither empty (0, as it always read) nor a number, so that it is said as
// out of its bounds rather than taken as 0.
double flagNombre(const char *nom, QString *texte)
{
    *texte = framework::sys_FlagGet(QLatin1String(nom)).toString().trimmed();
    bool nombre = false;
    const double n = texte->toDouble(&nombre);
    return nombre ? n : texte->isEmpty() ? 0 : std::nan("");
}

float flagCm(const char *nom, float defaut)
{
    QString texte;
    const double cm = flagNombre(nom, &texte);
    // Both ends are allowed: 0 and 7 pass, 7.5 and -1 do not. isfinite turns away the NaN of
    // flagNombre.
    if (std::isfinite(cm) && cm >= 0 && cm <= MargeMaxCm)
        return float(cm);
    direHorsLimites(nom, texte, QStringLiteral("une marge va de 0 à %1 cm").arg(MargeMaxCm),
                    QString::number(defaut) + QStringLiteral(" cm"));
    return defaut;
}

QString police(const char *nom, const QString &defaut)
{
    const QString texte = framework::sys_FlagGet(QLatin1String(nom)).toString();
    const bool lisible =
        std::none_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // Trimming serves only to detect a blank name; an accepted name is returned with its spaces,
    // and they count towards its length.
    if (!texte.trimmed().isEmpty() && texte.size() <= PoliceMaxCaracteres && lisible)
        return texte;
    // The refused text may be of any length, so the message shows its first 64 characters only.
    constexpr qsizetype montre = 64;
    direHorsLimites(nom, texte.size() > montre ? texte.left(montre) + QStringLiteral("…") : texte,
                    QStringLiteral("un nom de police tient en 1 à %1 caractères, sans caractère de contrôle")
                        .arg(PoliceMaxCaracteres),
                    defaut);
    return defaut;
}

} // namespace

int PrecisionMontant(const char *nom)
{
    QString texte;
    const double n = flagNombre(nom, &texte);
    // Zero or less is a whole amount, as the format reads it.
    if (std::isfinite(n) && n <= PrecisionMaxMontant)
        return n <= 0 ? 0 : int(n);
    direHorsLimites(nom, texte, QStringLiteral("un montant a au plus %1 décimales").arg(PrecisionMaxMontant),
                    QString::number(PrecisionDefautMontant));
    return PrecisionDefautMontant;
}

void LireReglagesRun()
{
    if (reglagesLus)
        return;
    // Set before the reads, so a call nested in them returns at once, with only the values read so
    // far.
    reglagesLus = true;
    ReglagesMarges.MargeGauche = flagCm("E_Imp_Glo_Ma_Gauche", 1.5f);
    ReglagesMarges.MargeDroite = flagCm("E_Imp_Glo_Ma_Droite", 1.0f);
    ReglagesMarges.MargeHaut = flagCm("E_Imp_Glo_Ma_Haut", 1.5f);
    ReglagesMarges.MargeBas = flagCm("E_Imp_Glo_Ma_Bas", 1.0f);
    PoliceDocument = police("E_Imp_Glo_FontName", QStringLiteral("Arial"));
    // No bounds or message here: a text that is not a number counts as 0.
    ModeZoomPrefere = int(framework::sys_FlagGet(QStringLiteral("S_Imp_Glo_AffichageParPreference")).toDouble());
    NomSociete = framework::sys_FlagGet(QStringLiteral("E_Divers_NomSociete")).toString();
}

void LireTextesRun()
{
    if (textesLus)
        return;
    textesLus = true;
    TextesImpression.Annuler = traduire("Annuler");
    TextesImpression.PageImpression = traduire("Impression de la page %d de");
    TextesImpression.Imprimante = traduire("sur l'imprimante %s (sur %s)");
    TextesImpression.EnCours = traduire("Impression en cours ...");
    TextesImpression.Page = traduire("Page");
    TextesImpression.PageDe = traduire("PageDe");
    TextesImpression.MenuZoom = QStringList{traduire("PageEntiere"), traduire("LargeurPage"), traduire("DeuxPages"),
                                            traduire("PlusieursPages")};
}

void resetRunSettings()
{
    ReglagesMarges = MargesCm{};
    PoliceDocument.clear();
    ModeZoomPrefere = 0;
    NomSociete.clear();
    TextesImpression = TextesImpressionRun{};
    FichierProfilImprimante.clear();
    // Without this the next job would keep the emptied values, since both readers would return at
    // once.
    reglagesLus = textesLus = false;
}

} // namespace printing
