// The components-and-charges file; see ComponentsFile.h.
#include "export/ComponentsFile.h"

#include "datalayer/ProjectDatabases.h"
#include "datalayer/ProjectReaders.h"
#include "datalayer/SettingsFlags.h"
#include "export/ExportDescriptions.h"
#include "export/ExportRows.h"
#include "export/ExportValues.h"
#include "export/Exportation.h"
#include "export/LignesParRepere.h"
#include "framework/Numbers.h"
#include "framework/kav_DATA.h"
#include "platform/PendingEvents.h"

#include <QHash>
#include <optional>

namespace projectexport {

namespace {

using platform::RecordsetPtr;

std::optional<float> FacteurUniteMO; // seconds of one labour unit, read once per run
QHash<qint32, QVariant> CodesPostes; // tCode by labour post; Null for a post not found

// The project's fillings, labour rows and components, read once.
qint32 ProjetCharge = -1;
LignesParRepere Remplissages;
LignesParRepere Charges;
LignesParRepere Composants;

void chargerLignes(qint32 idProjet)
{
    if (ProjetCharge == idProjet)
        return;
    Remplissages.charger(datalayer::CnFabTmp,
                         QStringLiteral("SELECT iPtrIdElevation, PtrIdRefsoc, tRefSoc, tRefFournisseur, "
                                        "PtrIdFournisseur, sLargeur, sHauteur, sSurface, oContour, curPrixChute, "
                                        "bForfait From tbl_FabRemplissage Where PtrIdProjet=%1 ORDER BY "
                                        "iPtrIdElevation, tRefSoc, sLargeur, sHauteur")
                             .arg(idProjet),
                         QStringLiteral("iPtrIdElevation"));
    // Only this project's labour: the temporary database may hold several
    // projects whose items share numbers. The rows come lot row by lot row,
    // each with its labour rows in the order they were written, as a query
    // for one item gives them; consecutive rows of one post form one charge.
    // CROSS JOIN keeps the lot rows outside: the labour table's index then
    // finds each item's rows at once.
    Charges.charger(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT tbl_FabMo.PtrIdProjet, tbl_FabMo.iPtrIdElevation, tbl_FabLotsEnCours.iQuantiteReperes, "
                       "tbl_FabMo.PtrIdPosteMo, tbl_FabMo.sUniteMo, tbl_FabMo.sPrixUnite FROM tbl_FabLotsEnCours "
                       "CROSS JOIN tbl_FabMo ON (tbl_FabLotsEnCours.PtrIdElevation = tbl_FabMo.iPtrIdElevation) AND "
                       "(tbl_FabLotsEnCours.PtrIdProjet = tbl_FabMo.PtrIdProjet) WHERE tbl_FabMo.PtrIdProjet=%1 AND "
                       "oTypeRecord=0 ORDER BY tbl_FabMo.iPtrIdElevation, tbl_FabLotsEnCours.rowid, tbl_FabMo.rowid")
            .arg(idProjet),
        QStringLiteral("iPtrIdElevation"));
    Composants.charger(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT tbl_FabComposant.*, tbl_FabProfil.sRayon FROM tbl_FabComposant LEFT JOIN tbl_FabProfil "
                       "ON (tbl_FabComposant.iIdComposant = tbl_FabProfil.iPtrIdComposant) AND "
                       "(tbl_FabProfil.PtrIdProjet = tbl_FabComposant.PtrIdProjet) AND (tbl_FabProfil.iPtrIdElevation "
                       "= tbl_FabComposant.iPtrIdElevation) Where tbl_FabComposant.PtrIdProjet=%1 ORDER BY "
                       "tbl_FabComposant.iPtrIdElevation, tRefSoc")
            .arg(idProjet),
        QStringLiteral("iPtrIdElevation"));
    ProjetCharge = idProjet;
}

float facteurUniteMO()
{
    if (!FacteurUniteMO)
        FacteurUniteMO = ex_FacteurUniteMO(datalayer::sys_FlagGet(QStringLiteral("E_Divers_TempUniteMO")).toFloat());
    return *FacteurUniteMO;
}

void ecrireRemplissages(const Ecrivain &repere, int idElevation)
{
    const Ecrivain liste = repere.enfant("Remplissages");
    const RecordsetPtr rs = Remplissages.lignes(idElevation);
    for (; !rs->eof(); rs->moveNext()) {
        const Ecrivain r = liste.enfant("Remplissage");
        const qint32 idRefSoc = champ(rs, "PtrIdRefSoc").toInt();
        const float largeur = champ(rs, "sLargeur").toFloat(), hauteur = champ(rs, "sHauteur").toFloat();
        r("ReferenceSociete", champ(rs, "tRefSoc"));
        r("PtrReferenceSociete", champ(rs, "PtrIdRefSoc"));
        r("ReferenceFournisseur", champ(rs, "tRefFournisseur"));
        r("PtrReferenceFournisseur", champ(rs, "PtrIdFournisseur"));
        r("Description", ex_Description(QStringLiteral("RS"), idRefSoc));
        r("Largeur", ex_FormatSingle(largeur, 1));
        r("Hauteur", ex_FormatSingle(hauteur, 1));
        const QVariant forfait = champ(rs, "bForfait");
        const double prixChute = champ(rs, "curPrixChute").toDouble();
        const Montant prix =
            !forfait.isNull() && forfait.toInt() == 0
                ? Montant::of(framework::dv_Arrondi(double(champ(rs, "sSurface").toFloat()) * prixChute, 2))
                : Montant::of(champ(rs, "curPrixChute"));
        r("Prix", prix.format());
        // A reference whose neutral text starts with "%" is sold by the
        // square metre of its own size, not by the piece.
        const bool surface = ex_DescriptionLangue(QStringLiteral("RS"), idRefSoc, 255).startsWith('%');
        r("Quantite", surface ? ex_Format(framework::dv_ArrondiSup(double(hauteur) * largeur / 1000000.0, 2), 2)
                              : QStringLiteral("1"));
    }
}

// One labour charge per run of consecutive rows of one post.
struct Groupe {
    qint32 poste = 0;
    float somme = 0;
    QVariant unite, cout;
};

void ecrireCharge(const Ecrivain &liste, const Groupe &g)
{
    if (g.poste == 0)
        return;
    const HeuresMinutes hm = ex_HeuresMinutes(g.somme * facteurUniteMO());
    if (!CodesPostes.contains(g.poste))
        CodesPostes.insert(g.poste, RsPosteMO->seek(QStringLiteral("="), {g.poste})
                                        ? QVariant(RsPosteMO->value(QStringLiteral("tCode")).toString())
                                        : QVariant());
    const QVariant code = CodesPostes.value(g.poste);
    if (code.isNull())
        return; // a post missing from the parameters has no code to send
    const Ecrivain charge = liste.enfant("Charge");
    charge("code", code);
    charge("Poste", ex_Description(QStringLiteral("MO"), g.poste));
    charge("Heures", hm.heures);
    charge("Minutes", hm.minutes);
    charge("Unite", ex_TexteSingle(g.unite.toFloat()));
    charge("Cout", ex_FormatSingle(g.cout.toFloat(), 3));
}

void ecrireCharges(const Ecrivain &repere, int idElevation)
{
    const Ecrivain liste = repere.enfant("Charges");
    const RecordsetPtr rs = Charges.lignes(idElevation);
    std::optional<Groupe> groupe;
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 poste = champ(rs, "PtrIdPosteMo").toInt();
        if (groupe && groupe->poste != poste) {
            ecrireCharge(liste, *groupe);
            groupe.reset();
        }
        if (!groupe) {
            groupe = Groupe{poste, 0.0f, champ(rs, "sUniteMo"), champ(rs, "sPrixUnite")};
        }
        groupe->somme += float(champ(rs, "iQuantiteReperes").toInt()) * champ(rs, "sUniteMo").toFloat();
    }
    if (groupe)
        ecrireCharge(liste, *groupe);
}

void ecrireComposants(const Ecrivain &repere, int idElevation)
{
    const Ecrivain liste = repere.enfant("Composants");
    const RecordsetPtr rs = Composants.lignes(idElevation);
    for (; !rs->eof(); rs->moveNext()) {
        const Ecrivain c = liste.enfant("Composant");
        c("ReferenceSociete", champ(rs, "tRefSoc"));
        c("PtrReferenceSociete", champ(rs, "PtrIdRefSoc"));
        c("DecorExterieur", champ(rs, "tDecorExt"));
        c("PtrDecorExterieur", champ(rs, "PtrIdDecorExt"));
        c("DecorInterieur", champ(rs, "tDecorInt"));
        c("PtrDecorInterieur", champ(rs, "PtrIdDecorInt"));
        c("Quantite", champ(rs, "iNombre"));
        c("Dimension", champ(rs, "sLongueurHT"));
        c("Rayon", champ(rs, "sRayon"));
        const QString type = ex_TypeStructure(champ(rs, "oTypeStructure").toInt());
        if (!type.isNull())
            c("Type", type);
    }
}

} // namespace

void TraiterComposants(int idElevation, const XmlDocument &document, const XmlNode &parent)
{
    chargerLignes(IdDossier);
    const Ecrivain repere{document, parent};
    ecrireRemplissages(repere, idElevation);
    ecrireCharges(repere, idElevation);
    ecrireComposants(repere, idElevation);
}

XmlDocument ex_DocumentComposantsCharges(qint32 idProjet, const QString &nomProjet)
{
    XmlDocument document = xmlNouveauDocument();
    const XmlNode racine =
        xmlCreerElement(document, XmlNode(), QStringLiteral("ExportationComposantsChargesFerlinNOX"));
    const XmlNode reperes = xmlCreerElement(document, racine, QStringLiteral("Reperes"));
    RecordsetPtr items =
        ouvrir(datalayer::CnProjet, QStringLiteral("SELECT PtrIdProjet, iIdElevation, iOrdre, tNomElevation, "
                                                   "PtrIdBibliotheque FROM tbl_Elevation WHERE iIdElevation<1000 AND "
                                                   "PtrIdProjet=%1 ORDER BY iOrdre, iIdElevation")
                                        .arg(idProjet));
    for (; !items->eof(); items->moveNext()) {
        const Ecrivain repere{document, xmlCreerElement(document, reperes, QStringLiteral("Repere"))};
        repere("NomDossier", nomProjet);
        repere("IdDossier", idProjet);
        repere("NomRepere", champ(items, "tNomElevation"));
        repere("IdRepere", champ(items, "iIdElevation"));
        repere("Ordre", champ(items, "iOrdre"));
        repere("NomBibliotheque", ex_NomBibliotheque(champ(items, "PtrIdBibliotheque").toInt()));
        IdElevationCourante = champ(items, "iIdElevation").toInt();
        TraiterComposants(IdElevationCourante, document, repere.parent);
        platform::processPendingEvents(1);
    }
    framework::kavData().CloseRecordset(items);
    return document;
}

void resetComponentsFile()
{
    FacteurUniteMO.reset();
    CodesPostes.clear();
    ProjetCharge = -1;
    Remplissages.vider();
    Charges.vider();
    Composants.vider();
}

} // namespace projectexport
