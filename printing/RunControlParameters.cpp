// Reading of the start parameters, key by key in the order the main
// application writes them (see RunControlParameters.h).
#include "printing/RunControlParameters.h"

#include "framework/Handover.h"

namespace printing {

namespace {

const QString &section()
{
    static const QString name = QString::fromLatin1(SectionParametres);
    return name;
}

// An id: a whole 32-bit number, 0 when missing or empty; any other value
// ends the run after saying so (framework::ph_ReadProcId).
qint32 nombre(const char *key)
{
    return framework::ph_ReadProcId(section(), QLatin1String(key));
}

// An id kept in the job that selects nothing: any value is taken, one that
// spells no id as 0.
qint32 nombreSansEffet(const char *key)
{
    return framework::ph_ReadProcIdKept(section(), QLatin1String(key));
}

QString texte(const char *key)
{
    return framework::ph_ReadProcValue(8, section(), QLatin1String(key), QString());
}

bool booleen(const char *key)
{
    return framework::ph_ReadProcValue(11, section(), QLatin1String(key), QStringLiteral("0")) == QLatin1String("-1");
}

} // namespace

void LireParametresDossier(ParametresDossierRun &p)
{
    p.IdLot = nombreSansEffet("IdLot");
    p.IdDossier = nombre("IdDossier");
    p.IdRepere = nombre("IdRepere");
    p.NomPDF_Force = texte("NomPDF_Force");
    p.NomFichier = texte("NomFichier");
    p.SupFab = booleen("SupFab");
    p.SupSaisie = booleen("SupSaisie");
    p.DossierDivers = booleen("DossierDivers");
    p.DossierNegoce = booleen("DossierNegoce");
    p.DossierRemarque = booleen("DossierRemarque");
    p.Dossiertarifs = booleen("Dossiertarifs");
    p.VueDessin = booleen("VueDessin");
    p.VueVE = booleen("VueVE");
    p.VueDescription = booleen("VueDescription");
    p.VuePrix = booleen("VuePrix");
    p.VueTarifs = booleen("VueTarifs");
    p.VueRemarques = booleen("VueRemarques");
    p.VueEnsemble = booleen("VueEnsemble");
    p.VueComposants = booleen("VueComposants");
    p.VueMO = booleen("VueMO");
    p.VueUsinage = booleen("VueUsinage");
    p.VueInfos = booleen("VueInfos");
    p.VueMessage = booleen("VueMessage");
    p.VueArticles = booleen("VueArticles");
}

} // namespace printing
