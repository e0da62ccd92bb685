// The item's detail tables; see ItemDetails.h. The detail lines are read
// once, in kind order, so each kind forms one table.
#include "printing/dossier/ItemDetails.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversTexts.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Montant.h"
#include "framework/NombreChamp.h"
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

// Columns count from 1. The text waits in the job's column slot until AjouterLigneTableau emits
// the row, so the order in which cells are filled does not show on the page.
void cellule(DossierJob &job, int colonne, const QString &texte)
{
    job.ColonnesTableau.Colonnes[colonne].Texte = texte;
}

// How a number cell prints its field: "#0.00" of an amount's own value, a
// value's own text form, a margin or discount with one decimal.
enum class Forme { Montant, Valeur, Taux };

// A number cell. A stored value out of range prints the marker and is
// reported with the row's item, the row (its first cell, filled first) and
// the column's caption.
void celluleNombre(DossierJob &job, const RecordsetPtr &rs, int colonne, const char *name, Forme forme)
{
    // The tracker lives for this one cell, so signaler() at the end can report one column at most,
    // as soon as the cell is filled. The ids come from the detail row itself.
    MontantsHorsLimites controle(champ(rs, "PtrIdProjet").toInt(), champ(rs, "iPtrIdElevation").toInt());
    // The first 40 characters keep a long first cell, such as a remark's whole text, from swamping
    // the message.
    controle.ligne(job.ColonnesTableau.Colonnes[1].Texte.left(40));
    const framework::NombreChamp nombre = framework::NombreChamp::lire(rs, name);
    const QString &caption = job.ColonnesTableau.Colonnes[colonne].Caption;
    QString texte;
    // The out-of-range test in the second branch keeps a rate beyond its limits away from
    // vs_FormatNombre, so it comes out as the marker instead of a figure.
    if (forme == Forme::Montant)
        texte = controle.texte(nombre.decimal(), caption);
    else if (forme == Forme::Valeur || nombre.horsLimites())
        texte = controle.texte(nombre, caption);
    else
        texte = framework::vs_FormatNombre(nombre.nombre(), 1, false, true);
    cellule(job, colonne, texte);
    controle.signaler();
}

// The kinds this section prints, with their switch, title and layout.
struct Genre {
    const char *type;
    // A pointer to member, so the constant table can name a switch whose value is read from the
    // job at hand.
    bool ParametresDossierRun::*vue;
    const char *titre;
    void (*colonnes)(DossierJob &);
};

// The order here does not set the order of the tables on the page; the recordset's sort does. The
// lambda supplies the argument that the function pointer cannot carry, and its false must match
// the one given to CellulesArticle in ImprimerDetailsElevation, or the layout and the cells would
// disagree about prices.
const Genre Genres[] = {
    {"E", &ParametresDossierRun::VueEnsemble, "Details Ensembles", ColonnesEnsembles},
    {"T", &ParametresDossierRun::VueTarifs, "Details Tarifs", ColonnesTarifs},
    {"Q", &ParametresDossierRun::VueRemarques, "Details Remarques", ColonnesRemarques},
    {"A", &ParametresDossierRun::VueArticles, "Details Articles", [](DossierJob &j) { ColonnesArticles(j, false); }},
};

// Null stands both for a kind that is not in Genres and for one whose switch is off, so the caller
// skips the two alike. With VueRemarques off, "Q" gives null just as an unlisted letter does.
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
    // A Null width or height converts to 0, matches neither code and leaves the cell empty, as
    // does an ordinary measure.
    const double code = value.toDouble();
    if (code == -10000)
        return trd_Traduire(QStringLiteral("Largeur"));
    if (code == -10001)
        return trd_Traduire(QStringLiteral("Hauteur"));
    return QString();
}

// Cell 1 must be filled before the numeric cells, because celluleNombre takes the row's name from
// it. The numbering has to follow the layout set by ColonnesEnsembles.
void cellulesEnsemble(DossierJob &job, const RecordsetPtr &rs)
{
    cellule(job, 1, description("@C", champ(rs, "PtrIdDesc")));
    celluleNombre(job, rs, 2, "iQuantite", Forme::Valeur);
    cellule(job, 3, mesureEnsemble(champ(rs, "sLargeur")));
    celluleNombre(job, rs, 4, "sAngle1", Forme::Valeur);
    cellule(job, 5, mesureEnsemble(champ(rs, "sHauteur")));
    celluleNombre(job, rs, 6, "sAngle2", Forme::Valeur);
    cellule(job, 7, description("DE", champ(rs, "PtrIdDecorExt")));
    cellule(job, 8, description("DE", champ(rs, "PtrIdDecorInt")));
}

// The remark's own text, or the text it refers to in the screen language.
QString texteRemarque(const RecordsetPtr &rs)
{
    // A Null reference converts to 0 and so falls through to the text stored in the row.
    const qint32 idTexte = champ(rs, "PtrIdDesc").toInt();
    if (idTexte != 0)
        return datalayer::div_GetTexteDesc(QStringLiteral("REM"), idTexte, framework::LangueEcran);
    return champ(rs, "mTexte").toString();
}

} // namespace

// The column layout must be in place before the call, since the captions used in reports are read
// from it. Pass avecPrix as true only with a layout that has columns 8 and 9.
void CellulesArticle(DossierJob &job, const RecordsetPtr &rs, bool avecPrix)
{
    const QVariant idDesc = champ(rs, "PtrIdDesc");
    QString decor = description("DE", champ(rs, "PtrIdDecorExt"));
    const QString interieur = description("DE", champ(rs, "PtrIdDecorInt"));
    // The slash comes with the interior finish: "A" and "B" give "A/B", "A" alone stays "A", and
    // an interior "B" without an exterior gives "/B".
    if (!interieur.isEmpty())
        decor += QLatin1Char('/') + interieur;
    cellule(job, 1, RefSocieteDe(idDesc));
    cellule(job, 2, description("RS", idDesc));
    cellule(job, 3, decor);
    celluleNombre(job, rs, 4, "iQuantite", Forme::Valeur);
    celluleNombre(job, rs, 5, "sDimension", Forme::Montant);
    celluleNombre(job, rs, 6, "sAngle1", Forme::Valeur);
    celluleNombre(job, rs, 7, "sAngle2", Forme::Valeur);
    if (avecPrix) {
        celluleNombre(job, rs, 8, "sPrixAchat", Forme::Montant);
        celluleNombre(job, rs, 9, "sPrix", Forme::Montant);
    }
}

// The two descriptions come from the same id, and the first also names the row in out-of-range
// reports. Sizes keep their own text form, the two sDivers fields take one decimal and the prices
// two.
void CellulesTarif(DossierJob &job, const RecordsetPtr &rs)
{
    const qint32 idDesc = champ(rs, "PtrIdDesc").toInt();
    cellule(job, 1, DescriptionTarifTN(idDesc));
    cellule(job, 2, DescriptionTarifTD(idDesc));
    celluleNombre(job, rs, 3, "sLargeur", Forme::Valeur);
    celluleNombre(job, rs, 4, "sHauteur", Forme::Valeur);
    celluleNombre(job, rs, 5, "sDivers01", Forme::Taux);
    celluleNombre(job, rs, 6, "sDivers02", Forme::Taux);
    celluleNombre(job, rs, 7, "sPrixAchat", Forme::Montant);
    celluleNombre(job, rs, 8, "sPrix", Forme::Montant);
    cellule(job, 9, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(job, 10, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(job, 11, TexteOuiNon(champ(rs, "bApres")));
}

// The text is a parameter because callers obtain it differently: the item's details go through
// texteRemarque.
void CellulesRemarque(DossierJob &job, const RecordsetPtr &rs, const QString &texte)
{
    cellule(job, 1, texte);
    celluleNombre(job, rs, 2, "sPrixAchat", Forme::Montant);
    celluleNombre(job, rs, 3, "sPrix", Forme::Montant);
    cellule(job, 4, TexteOuiNon(champ(rs, "bImprimer")));
    cellule(job, 5, TexteOuiNon(champ(rs, "bCumuler")));
    cellule(job, 6, TexteOuiNon(champ(rs, "bApres")));
}

// The sort on tType is required: ImprimerDetailsElevation starts a table at each change of kind,
// so unsorted rows would split one kind over several tables. When rows exist but their kinds are
// switched off, the first blank line is still printed.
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
    // Cleared once the table is ended, so that later sections do not find the flag still set.
    job.TableDetailsOuverte = false;
    // Needed for an item without rows; otherwise ImprimerDetailsElevation has already closed the
    // recordset.
    framework::kavData().CloseRecordset(rs);
}

// For printed rows A, A, T, the first A opens a table, the second adds to it, and T ends that
// table and opens its own, which stays open on return.
void ImprimerDetailsElevation(DossierJob &job, RecordsetPtr &rs)
{
    job.TableDetailsOuverte = false;
    QString courant;
    for (; !rs->eof(); rs->moveNext()) {
        const QString type = champ(rs, "tType").toString();
        const Genre *genre = genreImprime(job, type);
        // A skipped row leaves both courant and the open table as they are; that table ends when
        // the next printed kind arrives, or in the caller.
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
        // The last branch stands for "A", as genreImprime lets through just the four kinds of
        // Genres. A kind added there needs its own branch here, or its rows would be filled as
        // articles.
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
