// The item block of the archive dossier (see ItemBlock.h): the table of its
// sections and the small sections that stand in it.
#include "printing/dossier/ItemBlock.h"

#include "datalayer/project/ProjectRecordsets.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/ItemComponents.h"
#include "printing/dossier/ItemDetails.h"
#include "printing/dossier/ItemLabour.h"
#include "printing/dossier/ItemMessages.h"
#include "printing/dossier/PriceSynthesis.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/PrintEngine.h"

#include <cmath>

namespace printing {
namespace {

using Section = void (*)(DossierJob &, RepereImprime &);

struct SectionRepere {
    bool ParametresDossierRun::*interrupteur; // null: always printed
    Section imprimer;
    Section sinon; // when switched off; null: nothing
};

// The drawing in its square box at the left margin; the sections after it
// place themselves beside or below it.
void dessin(DossierJob &job, RepereImprime &item)
{
    platform::PrintDocument &doc = job.ControleImpression;
    const int x = int(std::lround(doc.marginLeft()));
    const int y = int(std::lround(doc.currentY()));
    float taille = 9.0f, largeurMm = 0, hauteurMm = 0;
    ImprimeDessinElevation(job, x, y, item.projet, item.repere, taille, item.idConfigDessin, largeurMm, hauteurMm,
                           false);
    item.largeur = int(std::lround(largeurMm / 10.0 * 567));
    item.hauteur = int(std::lround(hauteurMm / 10.0 * 567));
    item.droite = x + item.largeur;
    item.bas = float(doc.currentY() + item.hauteur);
    doc.setFontSize(8);
}

// The characteristics and the description lines, beside the drawing when
// there is room.
void description(DossierJob &job, RepereImprime &item)
{
    const ParametresDossierRun &vue = job.ParametresDossier;
    // The openings answer true when nothing was found.
    if (!datalayer::sai_OuvreElevation(item.projet, item.repere, 0))
        ImprimeCaracteristiquesElevation(job, item.projet, item.repere, vue.VueDessin, item.largeur, item.hauteur,
                                         true);
    ConstruitDescriptionElevation(item.projet, item.repere, item.compteur, true, true, true, true, vue.VueVE,
                                  vue.VueInfos, job.LignesDescription, job.LignesDescriptionGras,
                                  job.NbLignesDescription, 0);
    ImprimeListeDescription(job, job.LignesDescription, job.LignesDescriptionGras, job.NbLignesDescription,
                            vue.VueDessin, item.droite, item.largeur, item.bas);
    SautLigne(job);
}

// Without the description, what follows starts below the drawing.
void sousDessin(DossierJob &job, RepereImprime &item)
{
    job.ControleImpression.setCurrentY(item.bas);
}

void details(DossierJob &job, RepereImprime &item)
{
    ImprimerDetailsRepere(job, item.projet, item.repere);
    ApresDetailsRepere(job, item.projet, item.repere);
}

// In a lot's dossier, an item of the project that the lot does not hold.
void horsLot(DossierJob &job, RepereImprime &item)
{
    if (item.idLot == 0 || RepereDansLot(item.idLot, item.projet, item.repere))
        return;
    int largeurTitre = 0;
    ImprimerTitreSection(job, QStringLiteral("Aucune donnees pour ce repere"), largeurTitre, 0, true, 14, true);
}

void mainOeuvre(DossierJob &job, RepereImprime &item)
{
    ImprimerMainOeuvre(job, item.projet, item.repere);
}

void messages(DossierJob &job, RepereImprime &item)
{
    ImprimerMessages(job, item.projet, item.repere, true);
}

void composants(DossierJob &job, RepereImprime &item)
{
    ImprimerComposants(job, item.projet, item.repere);
}

void prix(DossierJob &job, RepereImprime &item)
{
    ImprimerSynthesePrix(job, item.projet, item.repere);
}

// The sections of an item, in the order they print.
const SectionRepere SectionsRepere[] = {
    {&ParametresDossierRun::VueDessin, dessin, nullptr},
    {&ParametresDossierRun::VueDescription, description, sousDessin},
    {nullptr, details, nullptr},
    {nullptr, horsLot, nullptr},
    {&ParametresDossierRun::VueMO, mainOeuvre, nullptr},
    {&ParametresDossierRun::VueMessage, messages, nullptr},
    {&ParametresDossierRun::VueComposants, composants, nullptr},
    {&ParametresDossierRun::VuePrix, prix, nullptr},
};

} // namespace

void ImprimerBlocRepere(DossierJob &job, RepereImprime &item)
{
    for (const SectionRepere &section : SectionsRepere) {
        const bool active = !section.interrupteur || job.ParametresDossier.*section.interrupteur;
        if (active)
            section.imprimer(job, item);
        else if (section.sinon)
            section.sinon(job, item);
    }
}

} // namespace printing
