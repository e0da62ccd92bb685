// The project sheet of the archive dossier: label/value tables of the
// project's general data, dates, client, labour settings and miscellaneous
// data (under "DossierDivers"), then the project-level detail lines and
// fillings, stored under the pseudo item RepereProjet.
//
// A row is printed only when its field is set: a text not empty, a number
// not 0, a date present; a Null field is never set. The three "Cumul" rows
// of the labour table are always printed.
#include "printing/dossier/DossierArchive.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversTexts.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "framework/Numbers.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/NumberText.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/ItemDetails.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"
#include "printing/RunControlParameters.h"

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;
using platform::RecordsetPtr;

bool renseigne(const QVariant &value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return !value.toString().isEmpty();
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return true;
    default:
        return value.toDouble() != 0;
    }
}

QVariant champ(const RecordsetPtr &rs, const char *name)
{
    return rs->value(QLatin1String(name));
}

// One label/value row.
void ligne(const QString &libelle, const QString &valeur)
{
    ColonnesTableau.Colonnes[1].Texte = trd_Traduire(libelle);
    ColonnesTableau.Colonnes[2].Texte = valeur;
    AjouterLigneTableau();
}

// A row for a field of the project, only when the field is set.
void ligneChamp(const RecordsetPtr &rs, const char *libelle, const char *name)
{
    const QVariant value = champ(rs, name);
    if (renseigne(value))
        ligne(QLatin1String(libelle), TexteChamp(value));
}

// Starts a label/value table under its title.
void ouvrirTableau(const QString &titre)
{
    DebuterTableau();
    TitreTableau(titre);
    ControleImpression->setFontSize(8);
    ColonnesDonneesValeur();
}

QString description(const char *origine, const QVariant &id)
{
    return DescriptionDossier(QLatin1String(origine), id);
}

void cellule(int colonne, const QString &texte)
{
    ColonnesTableau.Colonnes[colonne].Texte = texte;
}

void ficheDivers(const RecordsetPtr &rs)
{
    const qint32 idClient = champ(rs, "PtrIdClient").toInt();

    ouvrirTableau(QStringLiteral("Donnees generales"));
    ligneChamp(rs, "Nom", "tNomProjet");
    ligneChamp(rs, "Nom original", "tNomOriginal");
    ligneChamp(rs, "Nom Devis", "tNomDevis");
    ligneChamp(rs, "Commande", "tNomCommande");
    if (idClient != 0)
        ligne(QStringLiteral("Client"), datalayer::sai_ClientNomComplet(idClient));
    ligneChamp(rs, "reference1", "tReference1");
    ligneChamp(rs, "reference2", "tReference2");
    ligneChamp(rs, "Etat", "oEtatProjet");
    ligneChamp(rs, "Responsable", "tResponsable");
    ligneChamp(rs, "Remarques", "mRemarques");
    TerminerTableau();
    SautLigne();

    ouvrirTableau(QStringLiteral("Dates"));
    ligneChamp(rs, "Date Creation", "dDateCreation");
    ligneChamp(rs, "Modification", "dDateModification");
    ligneChamp(rs, "Devis", "dDevisFait");
    ligneChamp(rs, "Calcul", "dDateCalcul");
    ligneChamp(rs, "Commande", "dCommande");
    ligneChamp(rs, "Semaine livraison", "oSemaineLivraison");
    ligneChamp(rs, "Annee livraison", "iAnneeLivraison");
    ligneChamp(rs, "Semaine fabrication", "oSemaineFabrication");
    ligneChamp(rs, "Annee fabrication", "iAnneeFabrication");
    TerminerTableau();
    SautLigne();

    if (renseigne(champ(rs, "tAdresse_1"))) {
        ouvrirTableau(QStringLiteral("Client"));
        if (idClient != 0)
            ligne(QStringLiteral("Nom"), datalayer::sai_ClientNomComplet(idClient));
        ligneChamp(rs, "Contact", "tContact");
        ligneChamp(rs, "Adresse", "tAdresse_1");
        ligneChamp(rs, "Adresse_2", "tAdresse_2");
        ligneChamp(rs, "Code postal", "tCodePostal");
        ligneChamp(rs, "Localite", "tLocalite");
        ligneChamp(rs, "Pays", "tPays");
        ligneChamp(rs, "Telephone", "tTelephone");
        ligneChamp(rs, "Fax", "tTeleFax");
        ligneChamp(rs, "Mobile", "tMobile");
        ligneChamp(rs, "EMail", "tEMail");
        TerminerTableau();
    }

    // A table of its own whether or not the client table came before it.
    SautLigne();
    ouvrirTableau(QStringLiteral("MO"));
    ligne(QStringLiteral("Cumul fabrication"), TexteOuiNon(champ(rs, "bMOCumulFabrication")));
    ligneChamp(rs, "Fabrication", "iMoFabrication");
    ligneChamp(rs, "Pose", "iMoPose");
    ligne(QStringLiteral("Cumul Pose"), TexteOuiNon(champ(rs, "bMOCumulPose")));
    ligneChamp(rs, "Pose Vitrage", "iMoPoseVitrage");
    ligne(QStringLiteral("Cumul Pose vitrage"), TexteOuiNon(champ(rs, "bMOCumulPoseVitrage")));
    TerminerTableau();
    SautLigne();

    bool divers = renseigne(champ(rs, "tInitiales")) || renseigne(champ(rs, "tCodeSecteur"));
    for (const char *name : {"PtrIdProjetParent", "oTypeDossier", "PtrIdversiontarif", "PtrIdDestinationTarif",
                             "PtrIdSiteSaisie", "PtrIdSiteProduction", "PtrIdTva", "curAcompte", "PtrIdClassement"})
        divers = divers || renseigne(champ(rs, name));
    if (divers) {
        ouvrirTableau(QStringLiteral("Divers"));
        ligneChamp(rs, "Code secteur", "tCodeSecteur");
        ligneChamp(rs, "Initiales", "tInitiales");
        const QVariant classement = champ(rs, "PtrIdClassement");
        if (renseigne(classement))
            ligne(QStringLiteral("Classement"), TexteChamp(platform::leadingNumber(TexteChamp(classement))));
        ligneChamp(rs, "Accompte", "curAcompte");
        const QVariant tva = champ(rs, "PtrIdTva");
        if (renseigne(tva))
            ligne(QStringLiteral("TVA"),
                  TexteChamp(datalayer::div_TexteValeur(QStringLiteral("TVA"), tva.toInt()) / 100.0f));
        // The production site is a site like the input site: its name.
        const QVariant production = champ(rs, "PtrIdSiteProduction");
        if (renseigne(production))
            ligne(QStringLiteral("Site de production"), NomSiteSaisie(production.toInt()));
        const QVariant saisie = champ(rs, "PtrIdSiteSaisie");
        if (renseigne(saisie))
            ligne(QStringLiteral("Site de saisie"), NomSiteSaisie(saisie.toInt()));
        ligneChamp(rs, "Destination tarif", "PtrIdDestinationTarif");
        ligneChamp(rs, "Version Tarif", "PtrIdversiontarif");
        TerminerTableau();
    }
}

void ligneDetail(const RecordsetPtr &rs, const QString &type)
{
    const ParametresDossierRun &vue = ParametresDossier;
    if (type == QLatin1String("A") && vue.DossierNegoce)
        CellulesArticle(rs, true);
    else if (type == QLatin1String("Q") && vue.DossierRemarque)
        CellulesRemarque(rs, champ(rs, "mTexte").toString());
    else if (type == QLatin1String("T") && vue.Dossiertarifs)
        CellulesTarif(rs);
    else
        return;
    AjouterLigneTableau();
}

void detailsProjet(qint32 idProjet)
{
    const ParametresDossierRun &vue = ParametresDossier;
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
        if (type != courant) {
            TerminerTableau();
            SautLigne();
            if (LignesRestantes(10, 10, 0) < 4)
                NouvellePage();
            auto table = [](const char *titre, void (*layout)()) {
                platform::PrintDocument &doc = *ControleImpression;
                doc.setFontBold(true);
                doc.paragraph(trd_Traduire(QLatin1String(titre)));
                doc.setFontBold(false);
                DebuterTableau();
                layout();
            };
            if (type == QLatin1String("A") && vue.DossierNegoce)
                table("Details Articles", [] { ColonnesArticles(true); });
            else if (type == QLatin1String("Q") && vue.DossierRemarque)
                table("Details Remarques", ColonnesRemarques);
            else if (type == QLatin1String("T") && vue.Dossiertarifs)
                table("Details tarifs", ColonnesTarifs);
            courant = type;
        }
        ligneDetail(rs, type);
    }
    TerminerTableau();
    kavData().CloseRecordset(rs);
}

// A length rounded to whole units, then up to the next ten.
QString dimensionRemplissage(double value)
{
    return TexteChamp(framework::dv_ArrondiSup(framework::dv_Arrondi(value, 0), -1));
}

void remplissagesProjet(qint32 idProjet)
{
    RecordsetPtr rs = kavData().OpenRecordset(
        datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE PtrIdProjet = %1 "
                                            "AND iPtrIdElevation = %2 AND sHauteur <> 0 ORDER BY tType")
                                 .arg(idProjet)
                                 .arg(RepereProjet));
    bool ouvert = false;
    for (; !rs->eof() && champ(rs, "tType").toString() == QLatin1String("A"); rs->moveNext()) {
        if (!ouvert) {
            SautLigne();
            TitreTableau(QStringLiteral("Details Remplissages"));
            DebuterTableau();
            ColonnesDetailsRemplissages();
            ouvert = true;
        }
        const QVariant idDesc = champ(rs, "PtrIdDesc");
        const double largeur = champ(rs, "sLargeur").toDouble();
        const double hauteur = champ(rs, "sHauteur").toDouble();
        cellule(1, RefSocieteDe(idDesc));
        cellule(2, QLatin1Char(' ') + description("RS", idDesc));
        cellule(3, TexteChamp(champ(rs, "iQuantite")));
        cellule(4, dimensionRemplissage(largeur));
        cellule(5, dimensionRemplissage(hauteur));
        cellule(6, TexteChamp(float(hauteur * largeur / 1000000)));
        AjouterLigneTableau();
    }
    if (ouvert)
        TerminerTableau();
    kavData().CloseRecordset(rs);
}

} // namespace

void ImprimerFicheDossier(qint32 idProjet)
{
    RecordsetPtr rs = kavData().OpenRecordset(
        datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet = %1").arg(idProjet));
    if (kavData().RecordExist(rs) && ParametresDossier.DossierDivers) {
        ControleImpression->setFontSize(8);
        ControleImpression->setTextAlign(0);
        ficheDivers(rs);
    }
    kavData().CloseRecordset(rs);

    detailsProjet(idProjet);
    if (ParametresDossier.DossierNegoce)
        remplissagesProjet(idProjet);
}

} // namespace printing
