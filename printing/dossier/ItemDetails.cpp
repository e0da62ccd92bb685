// The item's detail tables; see ItemDetails.h. The detail lines are read
// once, in kind order, so each kind forms one table.
#include "printing/dossier/ItemDetails.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversTexts.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Montant.h"
#include "framework/Numbers.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierArchive.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"
#include "printing/RunControlParameters.h"

namespace printing {

bool TableDetailsOuverte = false;

namespace {

using framework::trd_Traduire;
using platform::RecordsetPtr;

QVariant champ(const RecordsetPtr &rs, const char *name)
{
    return rs->value(QLatin1String(name));
}

QString description(const char *origine, const QVariant &id)
{
    return DescriptionDossier(QLatin1String(origine), id);
}

void cellule(int colonne, const QString &texte)
{
    ColonnesTableau.Colonnes[colonne].Texte = texte;
}

// An amount cell, "#0.00" of the field's own value; a stored value beyond
// the currency range prints the marker and is reported with the row's item
// and the column's caption.
void celluleMontant(const RecordsetPtr &rs, int colonne, const char *name)
{
    MontantsHorsLimites controle(champ(rs, "PtrIdProjet").toInt(), champ(rs, "iPtrIdElevation").toInt());
    cellule(colonne,
            controle.texte(framework::Decimal::of(champ(rs, name)), ColonnesTableau.Colonnes[colonne].Caption));
    controle.signaler();
}

// The kinds this section prints, with their switch, title and layout.
struct Genre {
    const char *type;
    bool ParametresDossierRun::*vue;
    const char *titre;
    void (*colonnes)();
};

const Genre Genres[] = {
    {"E", &ParametresDossierRun::VueEnsemble, "Details Ensembles", ColonnesEnsembles},
    {"T", &ParametresDossierRun::VueTarifs, "Details Tarifs", ColonnesTarifs},
    {"Q", &ParametresDossierRun::VueRemarques, "Details Remarques", ColonnesRemarques},
    {"A", &ParametresDossierRun::VueArticles, "Details Articles", [] { ColonnesArticles(false); }},
};

const Genre *genreImprime(const QString &type)
{
    for (const Genre &genre : Genres)
        if (type == QLatin1String(genre.type))
            return ParametresDossier.*genre.vue ? &genre : nullptr;
    return nullptr;
}

// A set's measure: the translated width or height for their codes.
QString mesureEnsemble(const QVariant &value)
{
    const double code = value.toDouble();
    if (code == -10000)
        return trd_Traduire(QStringLiteral("Largeur"));
    if (code == -10001)
        return trd_Traduire(QStringLiteral("Hauteur"));
    return QString();
}

void cellulesEnsemble(const RecordsetPtr &rs)
{
    cellule(1, description("@C", champ(rs, "PtrIdDesc")));
    cellule(2, TexteChamp(champ(rs, "iQuantite")));
    cellule(3, mesureEnsemble(champ(rs, "sLargeur")));
    cellule(4, TexteChamp(champ(rs, "sAngle1")));
    cellule(5, mesureEnsemble(champ(rs, "sHauteur")));
    cellule(6, TexteChamp(champ(rs, "sAngle2")));
    cellule(7, description("DE", champ(rs, "PtrIdDecorExt")));
    cellule(8, description("DE", champ(rs, "PtrIdDecorInt")));
}

// The remark's own text, or the text it refers to in the screen language.
QString texteRemarque(const RecordsetPtr &rs)
{
    const qint32 idTexte = champ(rs, "PtrIdDesc").toInt();
    if (idTexte != 0)
        return datalayer::div_GetTexteDesc(QStringLiteral("REM"), idTexte, framework::LangueEcran);
    return champ(rs, "mTexte").toString();
}

} // namespace

void CellulesArticle(const RecordsetPtr &rs, bool avecPrix)
{
    const QVariant idDesc = champ(rs, "PtrIdDesc");
    QString decor = description("DE", champ(rs, "PtrIdDecorExt"));
    const QString interieur = description("DE", champ(rs, "PtrIdDecorInt"));
    if (!interieur.isEmpty())
        decor += QLatin1Char('/') + interieur;
    cellule(1, RefSocieteDe(idDesc));
    cellule(2, description("RS", idDesc));
    cellule(3, decor);
    cellule(4, TexteChamp(champ(rs, "iQuantite")));
    celluleMontant(rs, 5, "sDimension");
    cellule(6, TexteChamp(champ(rs, "sAngle1")));
    cellule(7, TexteChamp(champ(rs, "sAngle2")));
    if (avecPrix) {
        celluleMontant(rs, 8, "sPrixAchat");
        celluleMontant(rs, 9, "sPrix");
    }
}

void CellulesTarif(const RecordsetPtr &rs)
{
    const qint32 idDesc = champ(rs, "PtrIdDesc").toInt();
    cellule(1, DescriptionTarifTN(idDesc));
    cellule(2, DescriptionTarifTD(idDesc));
    cellule(3, TexteChamp(champ(rs, "sLargeur")));
    cellule(4, TexteChamp(champ(rs, "sHauteur")));
    cellule(5, framework::vs_FormatNombre(champ(rs, "sDivers01").toDouble(), 1, false, true));
    cellule(6, framework::vs_FormatNombre(champ(rs, "sDivers02").toDouble(), 1, false, true));
    celluleMontant(rs, 7, "sPrixAchat");
    celluleMontant(rs, 8, "sPrix");
    cellule(9, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(10, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(11, TexteOuiNon(champ(rs, "bApres")));
}

void CellulesRemarque(const RecordsetPtr &rs, const QString &texte)
{
    cellule(1, texte);
    celluleMontant(rs, 2, "sPrixAchat");
    celluleMontant(rs, 3, "sPrix");
    cellule(4, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(5, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(6, TexteOuiNon(champ(rs, "bApres")));
}

void ImprimerDetailsRepere(qint32 idProjet, qint32 idElevation)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "ORDER BY tType"),
        {idProjet, idElevation});
    if (rs->recordCount() > 0) {
        SautLigne();
        ImprimerDetailsElevation(rs);
        if (TableDetailsOuverte) {
            TerminerTableau();
            SautLigne();
        }
    }
    TableDetailsOuverte = false;
    framework::kavData().CloseRecordset(rs);
}

void ImprimerDetailsElevation(RecordsetPtr &rs)
{
    TableDetailsOuverte = false;
    QString courant;
    for (; !rs->eof(); rs->moveNext()) {
        const QString type = champ(rs, "tType").toString();
        const Genre *genre = genreImprime(type);
        if (!genre)
            continue;
        if (type != courant) {
            if (TableDetailsOuverte)
                TerminerTableau();
            else
                TableDetailsOuverte = true;
            SautLigne();
            courant = type;
            TitreTableau(QLatin1String(genre->titre));
            DebuterTableau();
            genre->colonnes();
            // A price table opens on a row of what its columns hold now:
            // nothing, since a table starts with empty cells.
            if (type == QLatin1String("T"))
                AjouterLigneTableau();
        }
        if (type == QLatin1String("E"))
            cellulesEnsemble(rs);
        else if (type == QLatin1String("T"))
            CellulesTarif(rs);
        else if (type == QLatin1String("Q"))
            CellulesRemarque(rs, texteRemarque(rs));
        else
            CellulesArticle(rs, false);
        AjouterLigneTableau();
    }
    framework::kavData().CloseRecordset(rs);
}

void resetItemDetails()
{
    TableDetailsOuverte = false;
}

} // namespace printing
