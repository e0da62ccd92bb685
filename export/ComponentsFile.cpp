// The components-and-charges file; see ComponentsFile.h.
#include "export/ComponentsFile.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/startup/SettingsFlags.h"
#include "export/ExportDescriptions.h"
#include "export/ExportRows.h"
#include "export/ExportValues.h"
#include "export/Exportation.h"
#include "framework/Numbers.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/PendingEvents.h"

#include <QHash>
#include <QVector>
#include <optional>

namespace projectexport {

namespace {

using platform::RecordsetPtr;

std::optional<float> FacteurUniteMO; // seconds of one labour unit, read once per run
QHash<qint32, QVariant> CodesPostes; // tCode by labour post; Null for a post not found

// A project's fillings and components are read one item at a time, in the
// columns the file gives.
const QString SqlRemplissages =
    QStringLiteral("SELECT iPtrIdElevation, PtrIdRefsoc, tRefSoc, tRefFournisseur, PtrIdFournisseur, sLargeur, "
                   "sHauteur, sSurface, oContour, curPrixChute, bForfait From tbl_FabRemplissage Where PtrIdProjet=? "
                   "AND iPtrIdElevation=? ORDER BY tRefSoc, sLargeur, sHauteur");
const QString SqlComposants = QStringLiteral(
    "SELECT tbl_FabComposant.tRefSoc, tbl_FabComposant.PtrIdRefSoc, tbl_FabComposant.tDecorExt, "
    "tbl_FabComposant.PtrIdDecorExt, tbl_FabComposant.tDecorInt, tbl_FabComposant.PtrIdDecorInt, "
    "tbl_FabComposant.iNombre, tbl_FabComposant.sLongueurHT, tbl_FabComposant.oTypeStructure, tbl_FabProfil.sRayon "
    "FROM tbl_FabComposant LEFT JOIN tbl_FabProfil ON "
    "(tbl_FabComposant.iIdComposant = tbl_FabProfil.iPtrIdComposant) AND (tbl_FabProfil.PtrIdProjet = "
    "tbl_FabComposant.PtrIdProjet) AND (tbl_FabProfil.iPtrIdElevation = tbl_FabComposant.iPtrIdElevation) Where "
    "tbl_FabComposant.PtrIdProjet=? AND tbl_FabComposant.iPtrIdElevation=? ORDER BY tRefSoc");

// One labour row, as the charges use it.
struct LigneCharge {
    qint32 poste = 0;
    float quantite = 0; // items of the lot row
    float unite = 0;
    float prix = 0;
};

// The project's labour rows, read once (the labour table has no index to
// find one item's rows) and kept in their few numbers.
qint32 ProjetCharge = -1;
QHash<int, QVector<LigneCharge>> Charges;

void chargerCharges(qint32 idProjet)
{
    if (ProjetCharge == idProjet)
        return;
    Charges.clear();
    // Only this project's labour: the temporary database may hold several
    // projects whose items share numbers. The rows come lot row by lot row,
    // each with its labour rows in the order they were written, as a query
    // for one item gives them; consecutive rows of one post form one charge.
    // CROSS JOIN keeps the lot rows outside.
    RecordsetPtr rs = ouvrir(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT tbl_FabMo.iPtrIdElevation, tbl_FabLotsEnCours.iQuantiteReperes, "
                       "tbl_FabMo.PtrIdPosteMo, tbl_FabMo.sUniteMo, tbl_FabMo.sPrixUnite FROM tbl_FabLotsEnCours "
                       "CROSS JOIN tbl_FabMo ON (tbl_FabLotsEnCours.PtrIdElevation = tbl_FabMo.iPtrIdElevation) AND "
                       "(tbl_FabLotsEnCours.PtrIdProjet = tbl_FabMo.PtrIdProjet) WHERE tbl_FabMo.PtrIdProjet=%1 AND "
                       "oTypeRecord=0 ORDER BY tbl_FabMo.iPtrIdElevation, tbl_FabLotsEnCours.rowid, tbl_FabMo.rowid")
            .arg(idProjet));
    // A count, units or a cost that are not numbers stay NaN: the charge's
    // hours or cost then refuse the file (ecrireCharge).
    const auto nombre = [&rs](int colonne) { return float(framework::NombreChamp::lire(*rs, colonne).nombre()); };
    for (; !rs->eof(); rs->moveNext())
        Charges[rs->value(0).toInt()].append({rs->value(2).toInt(), nombre(1), nombre(3), nombre(4)});
    framework::kavData().CloseRecordset(rs);
    ProjetCharge = idProjet;
}

float facteurUniteMO()
{
    if (!FacteurUniteMO)
        FacteurUniteMO = ex_FacteurUniteMO(datalayer::sys_FlagGet(QStringLiteral("E_Divers_TempUniteMO")).toFloat());
    return *FacteurUniteMO;
}

void ecrireRemplissages(const Balise &repere, int idElevation)
{
    const Balise liste = repere.enfant("Remplissages");
    const RecordsetPtr rs = lignesRepere(datalayer::CnFabTmp, SqlRemplissages, IdDossier, idElevation);
    for (; !rs->eof() && !repere.flux().refuse(); rs->moveNext()) {
        const Balise r = liste.enfant("Remplissage");
        const qint32 idRefSoc = champ(rs, "PtrIdRefSoc").toInt();
        const QString ou =
            ex_NommerRepere(idElevation) + QStringLiteral(", remplissage ") + champ(rs, "tRefSoc").toString();
        const framework::NombreChamp l = nombreChamp(rs, "sLargeur"), h = nombreChamp(rs, "sHauteur");
        const float largeur = float(l.nombre()), hauteur = float(h.nombre());
        r("ReferenceSociete", champ(rs, "tRefSoc"));
        r("PtrReferenceSociete", champ(rs, "PtrIdRefSoc"));
        r("ReferenceFournisseur", champ(rs, "tRefFournisseur"));
        r("PtrReferenceFournisseur", champ(rs, "PtrIdFournisseur"));
        r("Description", ex_Description(QStringLiteral("RS"), idRefSoc));
        r.nombre("Largeur", largeur, ex_FormatSingle(largeur, 1), ou + QStringLiteral(" (sLargeur)"));
        r.nombre("Hauteur", hauteur, ex_FormatSingle(hauteur, 1), ou + QStringLiteral(" (sHauteur)"));
        const QVariant forfait = champ(rs, "bForfait");
        const framework::NombreChamp prixChute = nombreChamp(rs, "curPrixChute");
        const framework::NombreChamp surfaceLue = nombreChamp(rs, "sSurface");
        const bool parSurface = !forfait.isNull() && forfait.toInt() == 0;
        const Montant prix = parSurface
                                 ? Montant::of(framework::dv_Arrondi(surfaceLue.nombre() * prixChute.nombre(), 2))
                                 : prixChute.montant();
        r.montant("Prix", prix,
                  ou + (parSurface && surfaceLue.horsLimites() ? QStringLiteral(" (sSurface)")
                                                               : QStringLiteral(" (curPrixChute)")));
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
    float unite = 0, cout = 0;
};

void ecrireCharge(const Balise &liste, const Groupe &g, int idElevation)
{
    if (g.poste == 0)
        return;
    if (!CodesPostes.contains(g.poste))
        CodesPostes.insert(g.poste, RsPosteMO->seek(QStringLiteral("="), {g.poste})
                                        ? QVariant(RsPosteMO->value(QStringLiteral("tCode")).toString())
                                        : QVariant());
    const QVariant code = CodesPostes.value(g.poste);
    if (code.isNull())
        return; // a post missing from the parameters has no code to send
    const Balise charge = liste.enfant("Charge");
    charge("code", code);
    charge("Poste", ex_Description(QStringLiteral("MO"), g.poste));
    // Units or a cost that are not numbers must not become hours or a cost
    // of 0: the file is refused, naming the item and the post.
    const QString ou = ex_NommerRepere(idElevation) + QStringLiteral(", main d'oeuvre ") + code.toString();
    const float secondes = g.somme * facteurUniteMO();
    const bool chiffrable = !framework::Montant::of(QVariant(double(secondes))).horsLimites();
    const HeuresMinutes hm = chiffrable ? ex_HeuresMinutes(secondes) : HeuresMinutes{};
    charge.nombre("Heures", secondes, QString::number(hm.heures), ou);
    charge("Minutes", hm.minutes);
    charge.nombre("Unite", g.unite, ex_TexteSingle(g.unite), ou);
    charge.nombre("Cout", g.cout, ex_FormatSingle(g.cout, 3), ou);
}

void ecrireCharges(const Balise &repere, int idElevation)
{
    chargerCharges(IdDossier);
    const Balise liste = repere.enfant("Charges");
    std::optional<Groupe> groupe;
    for (const LigneCharge &ligne : Charges.value(idElevation)) {
        if (groupe && groupe->poste != ligne.poste) {
            ecrireCharge(liste, *groupe, idElevation);
            groupe.reset();
        }
        if (!groupe)
            groupe = Groupe{ligne.poste, 0.0f, ligne.unite, ligne.prix};
        groupe->somme += ligne.quantite * ligne.unite;
    }
    if (groupe)
        ecrireCharge(liste, *groupe, idElevation);
}

void ecrireComposants(const Balise &repere, int idElevation)
{
    const Balise liste = repere.enfant("Composants");
    const RecordsetPtr rs = lignesRepere(datalayer::CnFabTmp, SqlComposants, IdDossier, idElevation);
    for (; !rs->eof() && !repere.flux().refuse(); rs->moveNext()) {
        const Balise c = liste.enfant("Composant");
        const QString ou =
            ex_NommerRepere(idElevation) + QStringLiteral(", composant ") + champ(rs, "tRefSoc").toString();
        c("ReferenceSociete", champ(rs, "tRefSoc"));
        c("PtrReferenceSociete", champ(rs, "PtrIdRefSoc"));
        c("DecorExterieur", champ(rs, "tDecorExt"));
        c("PtrDecorExterieur", champ(rs, "PtrIdDecorExt"));
        c("DecorInterieur", champ(rs, "tDecorInt"));
        c("PtrDecorInterieur", champ(rs, "PtrIdDecorInt"));
        ecrireNombre(c, "Quantite", rs, "iNombre", ou);
        ecrireNombre(c, "Dimension", rs, "sLongueurHT", ou);
        ecrireNombre(c, "Rayon", rs, "sRayon", ou);
        const QString type = ex_TypeStructure(champ(rs, "oTypeStructure").toInt());
        if (!type.isNull())
            c("Type", type);
    }
}

} // namespace

void TraiterComposants(int idElevation, const Balise &repere)
{
    ecrireRemplissages(repere, idElevation);
    ecrireCharges(repere, idElevation);
    ecrireComposants(repere, idElevation);
}

bool ex_EcrireComposantsCharges(qint32 idProjet, const QString &nomProjet, XmlFlux &flux)
{
    {
        const Balise racine(flux, "ExportationComposantsChargesFerlinNOX");
        const Balise reperes = racine.enfant("Reperes");
        RecordsetPtr items = ouvrir(datalayer::CnProjet,
                                    QStringLiteral("SELECT PtrIdProjet, iIdElevation, iOrdre, tNomElevation, "
                                                   "PtrIdBibliotheque FROM tbl_Elevation WHERE iIdElevation<1000 AND "
                                                   "PtrIdProjet=%1 ORDER BY iOrdre, iIdElevation")
                                        .arg(idProjet));
        // A refused file (said) is not read further.
        for (; !items->eof() && !flux.refuse(); items->moveNext()) {
            const Balise repere = reperes.enfant("Repere");
            repere("NomDossier", nomProjet);
            repere("IdDossier", idProjet);
            repere("NomRepere", champ(items, "tNomElevation"));
            repere("IdRepere", champ(items, "iIdElevation"));
            repere("Ordre", champ(items, "iOrdre"));
            repere("NomBibliotheque", ex_NomBibliotheque(champ(items, "PtrIdBibliotheque").toInt()));
            IdElevationCourante = champ(items, "iIdElevation").toInt();
            TraiterComposants(IdElevationCourante, repere);
            platform::processPendingEvents(1);
        }
        framework::kavData().CloseRecordset(items);
    }
    return flux.achever();
}

void resetComponentsFile()
{
    FacteurUniteMO.reset();
    CodesPostes.clear();
    ProjetCharge = -1;
    Charges.clear();
}

} // namespace projectexport
