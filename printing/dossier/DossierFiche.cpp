// The project sheet of the archive dossier: label/value tables of the
// project's general data, dates, client, labour settings and miscellaneous
// data (under "DossierDivers"), then the project-level detail lines and
// fillings, stored under the pseudo item RepereProjet.
//
// A row is printed only when its field is set: a text not empty, a number
// not 0, a date present; a Null field is never set. The three "Cumul" rows
// of the labour table are always printed.
#include "printing/dossier/DossierFiche.h"
#include "printing/dossier/SectionHelpers.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversTexts.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "framework/NombreChamp.h"
#include "framework/Numbers.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/NumberText.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/ItemDetails.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;
using platform::RecordsetPtr;

// Decides whether a row or a block is printed. A text counts as set by its length alone, so the
// text "0" is set while the number 0 is not.
bool renseigne(const QVariant &value)
{
    // Tested before the type, because a Null value can still carry a date type and the date case
    // below answers true without looking at the value.
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return !value.toString().isEmpty();
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return true;
    default:
        // Numbers and booleans both land here; a false boolean converts to 0 and so counts as not
        // set.
        return value.toDouble() != 0;
    }
}

QVariant champ(const RecordsetPtr &rs, const char *name)
{
    return rs->value(QLatin1String(name));
}

// One label/value row.
void ligne(DossierJob &job, const QString &libelle, const QString &valeur)
{
    // The label is translated here, so callers pass the untranslated label. Both cells belong to
    // the job's shared row, which reaches the table only with AjouterLigneTableau.
    job.ColonnesTableau.Colonnes[1].Texte = trd_Traduire(libelle);
    job.ColonnesTableau.Colonnes[2].Texte = valeur;
    AjouterLigneTableau(job);
}

// A row for a field of the project, only when the field is set. A stored
// number out of range is set: it prints the marker, noted under the row's
// label.
void ligneChamp(DossierJob &job, const RecordsetPtr &rs, MontantsHorsLimites &controle, const char *libelle,
                const char *name)
{
    // The field's declared type picks the path. A name absent from the recordset gives a negative
    // index and FieldUnknown, so fieldInfo is not asked for an invalid index and the value takes
    // the general path below.
    const int index = rs->fieldIndex(QLatin1String(name));
    const int type = index < 0 ? platform::FieldUnknown : rs->fieldInfo(index).type;
    // This range test relies on the numeric types standing together in the enumeration, from
    // FieldByte to FieldDouble. A type added between them would be read as a number too.
    if (type >= platform::FieldByte && type <= platform::FieldDouble) {
        const framework::NombreChamp nombre = framework::NombreChamp::lire(*rs, index);
        // The range is tested first, so that an out-of-range number prints its marker whatever
        // nombre() gives for it. The marker is noted under the translated label, while ligne gets
        // the raw label and translates it itself.
        if (nombre.horsLimites() || nombre.nombre() != 0)
            ligne(job, QLatin1String(libelle), controle.texte(nombre, trd_Traduire(QLatin1String(libelle))));
        // A number ends here even when it is 0 and printed nothing; it must not go on to the
        // general path.
        return;
    }
    // Texts, dates, booleans and the other types that are not in the numeric range are judged by
    // renseigne and formatted by TexteChamp.
    const QVariant value = champ(rs, name);
    if (renseigne(value))
        ligne(job, QLatin1String(libelle), TexteChamp(value));
}

// Starts a label/value table under its title.
void ouvrirTableau(DossierJob &job, const QString &titre)
{
    // Leaves the table open with its two columns laid out, ready for ligne and ligneChamp. The
    // caller closes it with TerminerTableau before it starts another one.
    DebuterTableau(job);
    TitreTableau(job, titre);
    job.ControleImpression.setFontSize(8);
    ColonnesDonneesValeur(job);
}

QString description(const char *origine, const QVariant &id)
{
    // Goes through DescriptionDossier rather than the plain lookup, so a description that several
    // fillings share is looked up once while a MemoireDescriptions lives.
    return DescriptionDossier(QLatin1String(origine), id);
}

void cellule(DossierJob &job, int colonne, const QString &texte)
{
    // Only fills one cell of the job's shared row; nothing is printed until AjouterLigneTableau,
    // so a row's cells can be set in steps and read back in between.
    job.ColonnesTableau.Colonnes[colonne].Texte = texte;
}

// Prints the tables one after the other from the current row of `rs`, which must stand on the
// project. Each table is opened, filled and closed before the next, since they all use the job's
// one set of columns.
void ficheDivers(DossierJob &job, const RecordsetPtr &rs)
{
    const qint32 idClient = champ(rs, "PtrIdClient").toInt();
    // One control serves all the tables of the sheet and is filed under the pseudo item
    // RepereProjet, as these numbers belong to the project and not to an item. It collects the
    // out-of-range fields until signaler at the end.
    MontantsHorsLimites controle(champ(rs, "IdProjet").toInt(), RepereProjet);

    ouvrirTableau(job, QStringLiteral("Donnees generales"));
    ligneChamp(job, rs, controle, "Nom", "tNomProjet");
    ligneChamp(job, rs, controle, "Nom original", "tNomOriginal");
    ligneChamp(job, rs, controle, "Nom Devis", "tNomDevis");
    ligneChamp(job, rs, controle, "Commande", "tNomCommande");
    // Client id 0 means that no client is linked: no name is looked up and the row is left out.
    if (idClient != 0)
        ligne(job, QStringLiteral("Client"), datalayer::sai_ClientNomComplet(idClient));
    ligneChamp(job, rs, controle, "reference1", "tReference1");
    ligneChamp(job, rs, controle, "reference2", "tReference2");
    ligneChamp(job, rs, controle, "Etat", "oEtatProjet");
    ligneChamp(job, rs, controle, "Responsable", "tResponsable");
    ligneChamp(job, rs, controle, "Remarques", "mRemarques");
    TerminerTableau(job);
    SautLigne(job);

    ouvrirTableau(job, QStringLiteral("Dates"));
    ligneChamp(job, rs, controle, "Date Creation", "dDateCreation");
    ligneChamp(job, rs, controle, "Modification", "dDateModification");
    ligneChamp(job, rs, controle, "Devis", "dDevisFait");
    ligneChamp(job, rs, controle, "Calcul", "dDateCalcul");
    ligneChamp(job, rs, controle, "Commande", "dCommande");
    ligneChamp(job, rs, controle, "Semaine livraison", "oSemaineLivraison");
    ligneChamp(job, rs, controle, "Annee livraison", "iAnneeLivraison");
    ligneChamp(job, rs, controle, "Semaine fabrication", "oSemaineFabrication");
    ligneChamp(job, rs, controle, "Annee fabrication", "iAnneeFabrication");
    TerminerTableau(job);
    SautLigne(job);

    // The first address line decides for the whole client table. Without it the contact, telephone
    // and e-mail rows are not printed either, even when their fields are set.
    if (renseigne(champ(rs, "tAdresse_1"))) {
        ouvrirTableau(job, QStringLiteral("Client"));
        if (idClient != 0)
            ligne(job, QStringLiteral("Nom"), datalayer::sai_ClientNomComplet(idClient));
        ligneChamp(job, rs, controle, "Contact", "tContact");
        ligneChamp(job, rs, controle, "Adresse", "tAdresse_1");
        ligneChamp(job, rs, controle, "Adresse_2", "tAdresse_2");
        ligneChamp(job, rs, controle, "Code postal", "tCodePostal");
        ligneChamp(job, rs, controle, "Localite", "tLocalite");
        ligneChamp(job, rs, controle, "Pays", "tPays");
        ligneChamp(job, rs, controle, "Telephone", "tTelephone");
        ligneChamp(job, rs, controle, "Fax", "tTeleFax");
        ligneChamp(job, rs, controle, "Mobile", "tMobile");
        ligneChamp(job, rs, controle, "EMail", "tEMail");
        TerminerTableau(job);
    }

    // A table of its own whether or not the client table came before it.
    SautLigne(job);
    ouvrirTableau(job, QStringLiteral("MO"));
    // The three yes/no rows go straight to ligne, because ligneChamp would drop a false value and
    // the sheet has to show a "no" as well.
    ligne(job, QStringLiteral("Cumul fabrication"), TexteOuiNon(champ(rs, "bMOCumulFabrication")));
    ligneChamp(job, rs, controle, "Fabrication", "iMoFabrication");
    ligneChamp(job, rs, controle, "Pose", "iMoPose");
    ligne(job, QStringLiteral("Cumul Pose"), TexteOuiNon(champ(rs, "bMOCumulPose")));
    ligneChamp(job, rs, controle, "Pose Vitrage", "iMoPoseVitrage");
    ligne(job, QStringLiteral("Cumul Pose vitrage"), TexteOuiNon(champ(rs, "bMOCumulPoseVitrage")));
    TerminerTableau(job);
    SautLigne(job);

    // Worked out before the table is opened, so that a project with none of these fields set gets
    // no "Divers" title. A field added to the table below belongs in this test too, or it will not
    // show when it is the only one set.
    bool divers = renseigne(champ(rs, "tInitiales")) || renseigne(champ(rs, "tCodeSecteur"));
    for (const char *name : {"PtrIdProjetParent", "oTypeDossier", "PtrIdversiontarif", "PtrIdDestinationTarif",
                             "PtrIdSiteSaisie", "PtrIdSiteProduction", "PtrIdTva", "curAcompte", "PtrIdClassement"})
        divers = divers || renseigne(champ(rs, name));
    if (divers) {
        ouvrirTableau(job, QStringLiteral("Divers"));
        ligneChamp(job, rs, controle, "Code secteur", "tCodeSecteur");
        ligneChamp(job, rs, controle, "Initiales", "tInitiales");
        const QVariant classement = champ(rs, "PtrIdClassement");
        // The stored classification is formatted as text, reduced by leadingNumber and formatted
        // again, so the row shows a number and not the raw field.
        if (renseigne(classement))
            ligne(job, QStringLiteral("Classement"), TexteChamp(platform::leadingNumber(TexteChamp(classement))));
        ligneChamp(job, rs, controle, "Accompte", "curAcompte");
        const QVariant tva = champ(rs, "PtrIdTva");
        // The field holds an id, not a rate; the rate comes from the "TVA" values and is divided
        // by 100. A looked-up 550 gives 5.5; the float divisor keeps the decimals.
        if (renseigne(tva))
            ligne(job, QStringLiteral("TVA"),
                  TexteChamp(datalayer::div_TexteValeur(QStringLiteral("TVA"), tva.toInt()) / 100.0f));
        // The production site is a site like the input site: its name.
        const QVariant production = champ(rs, "PtrIdSiteProduction");
        if (renseigne(production))
            ligne(job, QStringLiteral("Site de production"), NomSiteSaisie(production.toInt()));
        const QVariant saisie = champ(rs, "PtrIdSiteSaisie");
        if (renseigne(saisie))
            ligne(job, QStringLiteral("Site de saisie"), NomSiteSaisie(saisie.toInt()));
        ligneChamp(job, rs, controle, "Destination tarif", "PtrIdDestinationTarif");
        ligneChamp(job, rs, controle, "Version Tarif", "PtrIdversiontarif");
        TerminerTableau(job);
    }
    // Comes after the last table, once every ligneChamp call has had its chance to note an
    // out-of-range number.
    controle.signaler();
}

// Fills and adds the row of one detail line. A kind that is unknown or switched off returns before
// AjouterLigneTableau, so it adds no blank row.
void ligneDetail(DossierJob &job, const RecordsetPtr &rs, const QString &type)
{
    const ParametresDossierRun &vue = job.ParametresDossier;
    // These pairs of kind and switch must stay the same as those that open the tables in
    // detailsProjet; otherwise a row would be added with no table laid out for it.
    if (type == QLatin1String("A") && vue.DossierNegoce)
        CellulesArticle(job, rs, true);
    else if (type == QLatin1String("Q") && vue.DossierRemarque)
        CellulesRemarque(job, rs, champ(rs, "mTexte").toString());
    else if (type == QLatin1String("T") && vue.Dossiertarifs)
        CellulesTarif(job, rs);
    else
        return;
    AjouterLigneTableau(job);
}

// Prints the project's detail lines grouped by kind, one table for each kind whose switch is on.
void detailsProjet(DossierJob &job, qint32 idProjet)
{
    const ParametresDossierRun &vue = job.ParametresDossier;
    // Height 0 marks a plain detail line; the rows with another height are the fillings, left to
    // remplissagesProjet. The sort by kind is required, because a table is opened at each change
    // of kind and unsorted rows would open the same table several times.
    RecordsetPtr rs = kavData().OpenRecordset(
        datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE PtrIdProjet = %1 "
                                            "AND iPtrIdElevation = %2 AND sHauteur = 0 ORDER BY tType")
                                 .arg(idProjet)
                                 .arg(RepereProjet));
    if (!kavData().RecordExist(rs)) {
        kavData().CloseRecordset(rs);
        return;
    }
    QString courant;
    for (; !rs->eof(); rs->moveNext()) {
        const QString type = champ(rs, "tType").toString();
        // `courant` starts empty, so the first row with a kind counts as a change and opens the
        // first table.
        if (type != courant) {
            // Closes the table of the previous kind. It also runs for the first kind, when this
            // loop has not opened a table yet.
            TerminerTableau(job);
            SautLigne(job);
            // Keeps the title, the column heads and the first rows together: with 3 lines left a
            // new page begins, with 4 the table starts here.
            if (LignesRestantes(job, 10, 10, 0) < 4)
                NouvellePage(job);
            // The layout is passed as a plain function pointer, so a lambda given here cannot
            // capture anything. The articles need one only to supply the extra argument of
            // ColonnesArticles.
            auto table = [&job](const char *titre, void (*layout)(DossierJob &)) {
                platform::PrintDocument &doc = job.ControleImpression;
                doc.setFontBold(true);
                doc.paragraph(trd_Traduire(QLatin1String(titre)));
                doc.setFontBold(false);
                DebuterTableau(job);
                layout(job);
            };
            if (type == QLatin1String("A") && vue.DossierNegoce)
                table("Details Articles", [](DossierJob &j) { ColonnesArticles(j, true); });
            else if (type == QLatin1String("Q") && vue.DossierRemarque)
                table("Details Remarques", ColonnesRemarques);
            else if (type == QLatin1String("T") && vue.Dossiertarifs)
                table("Details tarifs", ColonnesTarifs);
            // Set even when the kind is switched off, so its rows cause a single line skip and not
            // one for each row.
            courant = type;
        }
        ligneDetail(job, rs, type);
    }
    TerminerTableau(job);
    kavData().CloseRecordset(rs);
}

// A length rounded to whole units, then up to the next ten.
QString dimensionRemplissage(double value)
{
    // Two steps, so that a small fraction does not cost a whole ten: 1200.4 becomes 1200 first and
    // stays there instead of going up to 1210. 1203.4 becomes 1203, then 1210.
    return TexteChamp(framework::dv_ArrondiSup(framework::dv_Arrondi(value, 0), -1));
}

// Prints the project-level fillings, the article rows that have a height. It does not test
// DossierNegoce itself; the caller does.
void remplissagesProjet(DossierJob &job, qint32 idProjet)
{
    RecordsetPtr rs = kavData().OpenRecordset(
        datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE PtrIdProjet = %1 "
                                            "AND iPtrIdElevation = %2 AND sHauteur <> 0 ORDER BY tType")
                                 .arg(idProjet)
                                 .arg(RepereProjet));
    bool ouvert = false;
    MontantsHorsLimites controle(idProjet, RepereProjet);
    // Stops at the first row that is not an article instead of skipping it. This relies on the
    // sort by kind and on no other kind coming before "A".
    for (; !rs->eof() && champ(rs, "tType").toString() == QLatin1String("A"); rs->moveNext()) {
        // The title and the table wait for the first filling, so a project without fillings prints
        // nothing here.
        if (!ouvert) {
            SautLigne(job);
            TitreTableau(job, QStringLiteral("Details Remplissages"));
            DebuterTableau(job);
            ColonnesDetailsRemplissages(job);
            ouvert = true;
        }
        const QVariant idDesc = champ(rs, "PtrIdDesc");
        const framework::NombreChamp largeur = framework::NombreChamp::lire(rs, "sLargeur");
        const framework::NombreChamp hauteur = framework::NombreChamp::lire(rs, "sHauteur");
        cellule(job, 1, RefSocieteDe(idDesc));
        cellule(job, 2, QLatin1Char(' ') + description("RS", idDesc));
        // A size out of range prints the marker, and so does the surface made of it.
        controle.ligne(job.ColonnesTableau.Colonnes[1].Texte);
        // Gives the marker for a size or surface column, noted under that column's caption.
        const auto marque = [&](int colonne) {
            return controle.marque(job.ColonnesTableau.Colonnes[colonne].Caption, false);
        };
        cellule(job, 3,
                controle.texte(framework::NombreChamp::lire(rs, "iQuantite"), job.ColonnesTableau.Colonnes[3].Caption));
        cellule(job, 4, largeur.horsLimites() ? marque(4) : dimensionRemplissage(largeur.nombre()));
        cellule(job, 5, hauteur.horsLimites() ? marque(5) : dimensionRemplissage(hauteur.nombre()));
        // The surface uses the stored sizes, not the rounded ones printed beside it: 1203.4 by 805
        // gives 968737 / 1000000, about 0.969, although the columns show 1210 and 810.
        cellule(job, 6,
                largeur.horsLimites() || hauteur.horsLimites()
                    ? marque(6)
                    : TexteChamp(float(hauteur.nombre() * largeur.nombre() / 1000000)));
        AjouterLigneTableau(job);
    }
    // Only when a filling opened the table; with no rows there is nothing to close.
    if (ouvert)
        TerminerTableau(job);
    kavData().CloseRecordset(rs);
    controle.signaler();
}

} // namespace

// Closes the project's recordset before the detail queries run. The detail lines and fillings are
// selected by `idProjet` alone, so they do not depend on the general data being printed.
void ImprimerFicheDossier(DossierJob &job, qint32 idProjet)
{
    RecordsetPtr rs = kavData().OpenRecordset(
        datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet = %1").arg(idProjet));
    // A missing project row or the switch off skips the general tables only.
    if (kavData().RecordExist(rs) && job.ParametresDossier.DossierDivers) {
        job.ControleImpression.setFontSize(8);
        job.ControleImpression.setTextAlign(0);
        ficheDivers(job, rs);
    }
    kavData().CloseRecordset(rs);

    // Called without a condition because each kind of detail line has its own switch, tested
    // inside; the fillings depend on the single switch tested below.
    detailsProjet(job, idProjet);
    if (job.ParametresDossier.DossierNegoce)
        remplissagesProjet(job, idProjet);
}

} // namespace printing
