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
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

namespace printing {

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

void cellule(DossierJob &job, int colonne, const QString &texte)
{
    job.ColonnesTableau.Colonnes[colonne].Texte = texte;
}

// An amount cell, "#0.00" of the field's own value; a stored value beyond
// the currency range prints the marker and is reported with the row's item
// and the column's caption.
void celluleMontant(DossierJob &job, const RecordsetPtr &rs, int colonne, const char *name)
{
    MontantsHorsLimites controle(champ(rs, "PtrIdProjet").toInt(), champ(rs, "iPtrIdElevation").toInt());
    cellule(job, colonne,
            controle.texte(framework::Decimal::of(champ(rs, name)), job.ColonnesTableau.Colonnes[colonne].Caption));
    controle.signaler();
}

// The kinds this section prints, with their switch, title and layout.
struct Genre {
    const char *type;
    bool ParametresDossierRun::*vue;
    const char *titre;
    void (*colonnes)(DossierJob &);
};

const Genre Genres[] = {
    {"E", &ParametresDossierRun::VueEnsemble, "Details Ensembles", ColonnesEnsembles},
    {"T", &ParametresDossierRun::VueTarifs, "Details Tarifs", ColonnesTarifs},
    {"Q", &ParametresDossierRun::VueRemarques, "Details Remarques", ColonnesRemarques},
    {"A", &ParametresDossierRun::VueArticles, "Details Articles", [](DossierJob &j) { ColonnesArticles(j, false); }},
};

const Genre *genreImprime(DossierJob &job, const QString &type)
{
    for (const Genre &genre : Genres)
        if (type == QLatin1String(genre.type))
            return job.ParametresDossier.*genre.vue ? &genre : nullptr;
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

void cellulesEnsemble(DossierJob &job, const RecordsetPtr &rs)
{
    cellule(job, 1, description("@C", champ(rs, "PtrIdDesc")));
    cellule(job, 2, TexteChamp(champ(rs, "iQuantite")));
    cellule(job, 3, mesureEnsemble(champ(rs, "sLargeur")));
    cellule(job, 4, TexteChamp(champ(rs, "sAngle1")));
    cellule(job, 5, mesureEnsemble(champ(rs, "sHauteur")));
    cellule(job, 6, TexteChamp(champ(rs, "sAngle2")));
    cellule(job, 7, description("DE", champ(rs, "PtrIdDecorExt")));
    cellule(job, 8, description("DE", champ(rs, "PtrIdDecorInt")));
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

void CellulesArticle(DossierJob &job, const RecordsetPtr &rs, bool avecPrix)
{
    const QVariant idDesc = champ(rs, "PtrIdDesc");
    QString decor = description("DE", champ(rs, "PtrIdDecorExt"));
    const QString interieur = description("DE", champ(rs, "PtrIdDecorInt"));
    if (!interieur.isEmpty())
        decor += QLatin1Char('/') + interieur;
    cellule(job, 1, RefSocieteDe(idDesc));
    cellule(job, 2, description("RS", idDesc));
    cellule(job, 3, decor);
    cellule(job, 4, TexteChamp(champ(rs, "iQuantite")));
    celluleMontant(job, rs, 5, "sDimension");
    cellule(job, 6, TexteChamp(champ(rs, "sAngle1")));
    cellule(job, 7, TexteChamp(champ(rs, "sAngle2")));
    if (avecPrix) {
        celluleMontant(job, rs, 8, "sPrixAchat");
        celluleMontant(job, rs, 9, "sPrix");
    }
}

void CellulesTarif(DossierJob &job, const RecordsetPtr &rs)
{
    const qint32 idDesc = champ(rs, "PtrIdDesc").toInt();
    cellule(job, 1, DescriptionTarifTN(idDesc));
    cellule(job, 2, DescriptionTarifTD(idDesc));
    cellule(job, 3, TexteChamp(champ(rs, "sLargeur")));
    cellule(job, 4, TexteChamp(champ(rs, "sHauteur")));
    cellule(job, 5, framework::vs_FormatNombre(champ(rs, "sDivers01").toDouble(), 1, false, true));
    cellule(job, 6, framework::vs_FormatNombre(champ(rs, "sDivers02").toDouble(), 1, false, true));
    celluleMontant(job, rs, 7, "sPrixAchat");
    celluleMontant(job, rs, 8, "sPrix");
    cellule(job, 9, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(job, 10, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(job, 11, TexteOuiNon(champ(rs, "bApres")));
}

void CellulesRemarque(DossierJob &job, const RecordsetPtr &rs, const QString &texte)
{
    cellule(job, 1, texte);
    celluleMontant(job, rs, 2, "sPrixAchat");
    celluleMontant(job, rs, 3, "sPrix");
    cellule(job, 4, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(job, 5, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(job, 6, TexteOuiNon(champ(rs, "bApres")));
}

void ImprimerDetailsRepere(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "ORDER BY tType"),
        {idProjet, idElevation});
    if (rs->recordCount() > 0) {
        SautLigne(job);
        ImprimerDetailsElevation(job, rs);
        if (job.TableDetailsOuverte) {
            TerminerTableau(job);
            SautLigne(job);
        }
    }
    job.TableDetailsOuverte = false;
    framework::kavData().CloseRecordset(rs);
}

void ImprimerDetailsElevation(DossierJob &job, RecordsetPtr &rs)
{
    job.TableDetailsOuverte = false;
    QString courant;
    for (; !rs->eof(); rs->moveNext()) {
        const QString type = champ(rs, "tType").toString();
        const Genre *genre = genreImprime(job, type);
        if (!genre)
            continue;
        if (type != courant) {
            if (job.TableDetailsOuverte)
                TerminerTableau(job);
            else
                job.TableDetailsOuverte = true;
            SautLigne(job);
            courant = type;
            TitreTableau(job, QLatin1String(genre->titre));
            DebuterTableau(job);
            genre->colonnes(job);
            // A price table opens on a row of what its columns hold now:
            // nothing, since a table starts with empty cells.
            if (type == QLatin1String("T"))
                AjouterLigneTableau(job);
        }
        if (type == QLatin1String("E"))
            cellulesEnsemble(job, rs);
        else if (type == QLatin1String("T"))
            CellulesTarif(job, rs);
        else if (type == QLatin1String("Q"))
            CellulesRemarque(job, rs, texteRemarque(rs));
        else
            CellulesArticle(job, rs, false);
        AjouterLigneTableau(job);
    }
    framework::kavData().CloseRecordset(rs);
}

} // namespace printing
