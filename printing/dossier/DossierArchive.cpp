// The dossier driver and its small routines: the project list, the item
// loop with its title strips and page flow, the section title and the
// label/value layout. The project sheet is in DossierFiche.cpp.
#include "printing/dossier/DossierArchive.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversDescriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/DataLayerLink.h"
#include "framework/Files.h"
#include "framework/Montant.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/NumberText.h"
#include "platform/os/PendingEvents.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/FabricationLookups.h"
#include "printing/dossier/ItemComponents.h"
#include "printing/dossier/ItemDetails.h"
#include "printing/dossier/ItemLabour.h"
#include "printing/dossier/ItemMessages.h"
#include "printing/dossier/PriceSynthesis.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"
#include "printing/RunControlParameters.h"
#include "printing/frmImprimer.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace printing {

bool DocumentDebute = false;
QStringList LignesDescription;
QList<bool> LignesDescriptionGras;
int NbLignesDescription = 0;

namespace {

using framework::kavData;
using framework::trd_Traduire;

constexpr qint32 Rouge = 255;
constexpr qint32 Noir = 0;

// The title strip: the project's two cells while its sheet prints, the
// item's four cells on item pages. Set before each page start because the
// print window draws the strip when a page begins.
void bandeau(const QStringList &cellules)
{
    CellulesBandeau = cellules;
    NbCellulesBandeau = int(cellules.size());
}

} // namespace

QString FormatMontant(const QVariant &value)
{
    return framework::Montant::formatValeur(framework::Decimal::of(value), 2);
}

QString TexteOuiNon(const QVariant &value)
{
    const bool oui = !value.isNull() && value.toDouble() != 0;
    return trd_Traduire(oui ? QStringLiteral("Oui") : QStringLiteral("Non"));
}

QString TexteChamp(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Float: {
        // A single-precision field shows its 7 significant digits, not the
        // noise of its double widening.
        QString text = QString::number(double(value.toFloat()), 'g', 7);
        if (text.contains(QLatin1Char('e')))
            text = platform::generalNumberText(double(value.toFloat()));
        return text.replace(QLatin1Char('.'), framework::SeparateurDecimal);
    }
    case QMetaType::Double:
        return platform::generalNumberText(value.toDouble()).replace(QLatin1Char('.'), framework::SeparateurDecimal);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

void ImprimerDossierArchive(qint32 idLot, qint32 idProjet, qint32 idElevation, bool apercu)
{
    const MemoireDescriptions descriptions;
    const ParametresDossierRun &vue = ParametresDossier;

    const qint32 idConfigDessin = framework::sys_FlagGet(QStringLiteral("E_Imp_Arc_idConfigDessin")).toInt();
    QString cheminPdf = framework::sys_FlagGet(QStringLiteral("S_Log_CheminPDF")).toString();
    if (!cheminPdf.isEmpty()) {
        if (!cheminPdf.endsWith(QLatin1Char('/')))
            cheminPdf += QLatin1Char('/');
        const QString archives = cheminPdf + QStringLiteral("Archives");
        if (!framework::vs_DossierExiste(archives))
            framework::vs_CreerChemin(archives);
    }

    QString imprimante;
    int copies = 0, orientation = 0;
    bool archive = false;
    LireReglagesDocument(QStringLiteral("ARC"), imprimante, copies, orientation, archive);
    ArchivePDFActive = archive;
    if (orientation == 0 || orientation == 1) {
        OrientationPortrait = true;
        OrientationPaysage = false;
    } else if (orientation == 2) {
        OrientationPortrait = false;
        OrientationPaysage = true;
    }

    DocumentDebute = false;
    if (frmImprimer::isLoaded())
        frmImprimer::instance()->setVisible(false);

    // The projects to print.
    QList<qint32> projets;
    QString nomLot;
    if (idLot != 0) {
        nomLot = datalayer::sai_LotNom(idLot);
        const QString sql = QStringLiteral("SELECT PtrIdProjet FROM tbl_FabLotsEnCours WHERE PtrIdLot = %1 "
                                           "GROUP BY PtrIdProjet")
                                .arg(idLot);
        if (kavData().RecordCount(datalayer::CnFabTmp, sql) >= 1) {
            framework::RecordsetPtr rs = kavData().OpenRecordset(datalayer::CnFabTmp, sql);
            for (; !rs->eof(); rs->moveNext())
                projets << rs->value(QStringLiteral("PtrIdProjet")).toInt();
            kavData().CloseRecordset(rs);
        }
    } else {
        projets << idProjet;
    }

    bool debute = false;
    for (const qint32 projet : std::as_const(projets)) {
        DocumentDebute = false;
        const QString critere = idElevation != 0 ? QStringLiteral("iIdElevation = %1").arg(idElevation)
                                                 : QStringLiteral("iIdElevation < 10000");
        framework::RecordsetPtr items = kavData().OpenRecordset(
            datalayer::CnProjet, QStringLiteral("SELECT PtrIdProjet, lIdCompteur, iIdElevation, iQuantite, "
                                                "tNomElevation FROM tbl_Elevation WHERE PtrIdProjet = %1 AND %2 "
                                                "ORDER BY iOrdre")
                                     .arg(projet)
                                     .arg(critere));

        QString nomProjet, nomClient;
        // The openings answer true when nothing was found.
        if (!datalayer::sai_OuvreProjet(projet)) {
            nomProjet = datalayer::RsProjet->value(QStringLiteral("tNomProjet")).toString();
            nomClient = datalayer::sai_ClientNom(datalayer::RsProjet->value(QStringLiteral("PtrIdClient")).toInt());
        }
        const QStringList bandeauProjet{nomProjet, nomClient};

        for (; !items->eof(); items->moveNext()) {
            const int repere = items->value(QStringLiteral("iIdElevation")).toInt();
            const qint32 compteur = items->value(QStringLiteral("lIdCompteur")).toInt();

            LignesDescription = QStringList(MaxLignesDescription, QString());
            LignesDescriptionGras = QList<bool>(MaxLignesDescription, false);
            NbLignesDescription = 0;

            NomDocument = trd_Traduire(QStringLiteral("Document archivage"));
            ModeApercu = apercu;
            MargesParametrees = true;
            const QStringList bandeauRepere{nomProjet, items->value(QStringLiteral("tNomElevation")).toString(),
                                            TexteChamp(items->value(QStringLiteral("iQuantite"))), nomClient};
            bandeau(bandeauRepere);

            if (DocumentDebute) {
                NouvellePage();
            } else if (debute) {
                // The next project of a lot: its sheet on a page of its own.
                bandeau(bandeauProjet);
                NouvellePage();
                ImprimerFicheDossier(projet);
                bandeau(bandeauRepere);
                NouvellePage();
            } else {
                if (ArchivePDFActive)
                    NomArchivePDF = QStringLiteral("Arc");
                if (idLot != 0)
                    NomLotArchive = nomLot;
                else
                    NomProjetArchive = nomProjet;
                if (idElevation != 0) {
                    DebuterDocument();
                } else {
                    bandeau(bandeauProjet);
                    DebuterDocument();
                    ImprimerFicheDossier(projet);
                    bandeau(bandeauRepere);
                    NouvellePage();
                }
                debute = true;
            }
            DocumentDebute = true;

            platform::PrintDocument &doc = *ControleImpression;
            doc.setTextAlign(0);
            doc.setFontSize(8);

            int largeur = 0, hauteur = 0, droite = 0;
            float bas = float(doc.currentY());
            if (vue.VueDessin) {
                const int x = int(std::lround(doc.marginLeft()));
                const int y = int(std::lround(doc.currentY()));
                float taille = 9.0f, largeurMm = 0, hauteurMm = 0;
                ImprimeDessinElevation(x, y, projet, repere, taille, idConfigDessin, largeurMm, hauteurMm, false);
                largeur = int(std::lround(largeurMm / 10.0 * 567));
                hauteur = int(std::lround(hauteurMm / 10.0 * 567));
                droite = x + largeur;
                bas = float(ControleImpression->currentY() + hauteur);
                ControleImpression->setFontSize(8);
            }

            if (vue.VueDescription) {
                if (!datalayer::sai_OuvreElevation(projet, repere, 0))
                    ImprimeCaracteristiquesElevation(projet, repere, vue.VueDessin, largeur, hauteur, true);
                ConstruitDescriptionElevation(projet, repere, compteur, true, true, true, true, vue.VueVE, vue.VueInfos,
                                              LignesDescription, LignesDescriptionGras, NbLignesDescription, 0);
                ImprimeListeDescription(LignesDescription, LignesDescriptionGras, NbLignesDescription, vue.VueDessin,
                                        droite, largeur, bas);
                SautLigne();
            } else {
                ControleImpression->setCurrentY(bas);
            }

            ImprimerDetailsRepere(projet, repere);
            ApresDetailsRepere(projet, repere);

            if (idLot != 0 && !RepereDansLot(idLot, projet, repere)) {
                int largeurTitre = 0;
                ImprimerTitreSection(QStringLiteral("Aucune donnees pour ce repere"), largeurTitre, 0, true, 14, true);
            }

            if (vue.VueMO)
                ImprimerMainOeuvre(projet, repere);
            if (vue.VueMessage)
                ImprimerMessages(projet, repere, true);
            if (vue.VueComposants)
                ImprimerComposants(projet, repere);
            if (vue.VuePrix)
                ImprimerSynthesePrix(projet, repere);
        }
        kavData().CloseRecordset(items);
    }
    // Cleared for each project so that the next one opens on its sheet, the
    // flag must still say that a job is open when a lot's last project has
    // nothing to print: else the pages already composed would never be output.
    DocumentDebute = debute;
}

void ImprimerTitreSection(const QString &texte, int &largeur, int hauteur, bool cadre, int taillePolice, bool rouge)
{
    if (LignesRestantes(10, 10, 0) < 5)
        NouvellePage();
    platform::PrintDocument &doc = *ControleImpression;
    const double y = doc.currentY();
    largeur = OrientationPortrait ? 10700 : 16000;
    platform::processPendingEvents(1);
    doc.setTextAlign(1);
    doc.setFontSize(taillePolice);
    if (rouge)
        doc.setTextColor(Rouge);
    const double hauteurTexte = doc.textBox(texte, 625, y, largeur, hauteur, true, cadre);
    doc.setCurrentY(y + hauteurTexte);
    doc.setFontSize(8);
    doc.setTextAlign(0);
    if (rouge)
        doc.setTextColor(Noir);
    SautLigne();
    platform::processPendingEvents(1);
}

void TitreTableau(const QString &titre)
{
    platform::PrintDocument &doc = *ControleImpression;
    if (LignesRestantes(10, 10, 0) < 4)
        NouvellePage();
    doc.setFontBold(true);
    doc.paragraph(trd_Traduire(titre));
    doc.setFontBold(false);
}

QString RefSocieteDe(const QVariant &idRefSoc)
{
    const platform::RecordsetPtr &rs = datalayer::RsRefSociete;
    if (!rs || !rs->seek(QStringLiteral("="), {idRefSoc}) || rs->noMatch())
        return QString();
    return rs->value(QStringLiteral("tRefSoc")).toString();
}

void ColonnesDonneesValeur()
{
    ColonnesTableau.NbColonnes = 2;
    for (int c = 1; c <= 2; ++c) {
        ColonneTableau &colonne = ColonnesTableau.Colonnes[c];
        colonne.Largeur = OrientationPortrait ? 2000 : 3000;
        colonne.AlignH = 0;
        colonne.AlignV = 1;
        colonne.Gras = false;
        colonne.Caption.clear();
    }
    ColonnesTableau.Colonnes[2].Trait = false;
    ColonnesTableau.CorpsGras = false;
}

void ColonneTitre(const QString &caption)
{
    ColonneTableau &colonne = ColonnesTableau.Colonnes[1];
    colonne.Caption = trd_Traduire(caption);
    colonne.Largeur = OrientationPortrait ? 10000 : 15000;
    colonne.AlignH = 2;
    colonne.AlignV = 1;
    ColonnesTableau.NbColonnes = 1;
    ColonnesTableau.EnteteGras = true;
    ColonnesTableau.CorpsGras = false;
}

bool RepereDansLot(qint32 idLot, qint32 idProjet, qint32 idElevation)
{
    const QString sql = QStringLiteral("SELECT * FROM tbl_FabLotsEnCours WHERE PtrIdLot = %1 AND PtrIdProjet = %2 "
                                       "AND PtrIdElevation = %3")
                            .arg(idLot)
                            .arg(idProjet)
                            .arg(idElevation);
    return kavData().RecordCount(datalayer::CnFabTmp, sql) > 0;
}

QString NomSiteSaisie(qint32 idSite)
{
    if (idSite == 0)
        return QString();
    return DescriptionDossier(QStringLiteral("&E"), 4, idSite);
}

void ApresDetailsRepere(qint32, qint32) {}

QString DescriptionTarifTD(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("TD"), id);
}

QString DescriptionTarifTN(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("TN"), id);
}

QString DescriptionTarifDV(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("DV"), id);
}

void resetDossierArchive()
{
    resetItemDetails();
    resetFabricationLookups();
    DocumentDebute = false;
    LignesDescription.clear();
    LignesDescriptionGras.clear();
    NbLignesDescription = 0;
}

} // namespace printing
