// The print engine's settings read once per run (see RunSettings.h).
#include "printing/engine/RunSettings.h"

#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"

namespace printing {

MargesCm ReglagesMarges;
QString PoliceDocument;
int ModeZoomPrefere = 0;
QString NomSociete;
TextesImpressionRun TextesImpression;
QString FichierProfilImprimante;

namespace {

bool reglagesLus = false;
bool textesLus = false;

QString traduire(const char *cle)
{
    return framework::trd_Traduire(QString::fromUtf8(cle));
}

float flagCm(const char *nom)
{
    return float(framework::sys_FlagGet(QLatin1String(nom)).toDouble());
}

} // namespace

void LireReglagesRun()
{
    if (reglagesLus)
        return;
    reglagesLus = true;
    ReglagesMarges.MargeGauche = flagCm("E_Imp_Glo_Ma_Gauche");
    ReglagesMarges.MargeDroite = flagCm("E_Imp_Glo_Ma_Droite");
    ReglagesMarges.MargeHaut = flagCm("E_Imp_Glo_Ma_Haut");
    ReglagesMarges.MargeBas = flagCm("E_Imp_Glo_Ma_Bas");
    PoliceDocument = framework::sys_FlagGet(QStringLiteral("E_Imp_Glo_FontName")).toString();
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
    reglagesLus = textesLus = false;
}

} // namespace printing
