// Free fields in the input file; see ChampsLibres.h.
#include "export/ChampsLibres.h"

#include "datalayer/project/Annexes.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "export/ExportDescriptions.h"
#include "export/ExportValues.h"
#include "export/Exportation.h"

namespace projectexport {

// Writes one level's free fields from a table that holds a single level at a time: it is filled
// from the parameter database when a level is first asked for and replaced when another one is.
// TraiterDivers then reads each definition's annex value and writes it. This table and
// NiveauCharge must change together, or values would be written under another level's definitions.
QList<ChampLibreDef> TableChampsLibres;

namespace {

int NiveauCharge = -1; // the level TableChampsLibres holds; -1 for none

bool flag(const platform::RecordsetPtr &rs, const char *field)
{
    return rs->value(QLatin1String(field)).toInt() != 0;
}

// The list of choices of a list field: its entries in the order the
// database gives them.
QString listeChoix(qint32 idDefinition, bool limiterListe)
{
    QString liste;
    platform::RecordsetPtr entrees = platform::Recordset::open(
        datalayer::DbParametres,
        QStringLiteral("SELECT * FROM tbl_ID WHERE PtrIdOwner=") + QString::number(idDefinition), true,
        platform::CursorType::ForwardOnly);
    for (; !entrees->eof(); entrees->moveNext()) {
        const qint32 id = entrees->value(QStringLiteral("Id")).toInt();
        // The ending entry has already emptied the list, so the choices read before it are dropped
        // too, not only those after it.
        if (!ex_AjouterChoix(liste, id, ex_Description(QStringLiteral("IF"), id)))
            break;
    }
    entrees->close();
    return ex_TerminerListe(liste, limiterListe);
}

} // namespace

void ChargerChampsLibres(int niveau)
{
    static const char *const visible[] = {" AND INF_bVisibleClient<>0", " AND INF_bVisibleDossier<>0",
                                          " AND INF_bVisibleRepere<>0"};
    // The level indexes the array of conditions above, so callers must pass 0, 1 or 2.
    Q_ASSERT(niveau >= 0 && niveau <= 2);
    // Key 0 is left out. The order by Id gives the exchange sort the same starting order on each
    // load, so definitions sharing a key do not swap places between exports.
    const QString sql = QStringLiteral("SELECT Id, oTypeId, INF_iKey, INF_iTaille, INF_tFormat, INF_tValidite, "
                                       "INF_bSaisieObligatoire, INF_bPreferenceNiveauSup, INF_bLimiterListe, "
                                       "INF_bVisibleClient, INF_bVisibleDossier, INF_bVisibleRepere FROM tbl_Id "
                                       "WHERE INF_iKey<>0 AND tOrigine='IF'") +
                        QLatin1String(visible[niveau]) + QStringLiteral(" ORDER BY Id");
    TableChampsLibres.clear();
    NiveauCharge = niveau;
    platform::RecordsetPtr rs =
        platform::Recordset::open(datalayer::DbParametres, sql, true, platform::CursorType::ForwardOnly);
    for (; !rs->eof(); rs->moveNext()) {
        ChampLibreDef d;
        d.Id = rs->value(QStringLiteral("Id")).toInt();
        d.Type = quint8(rs->value(QStringLiteral("oTypeId")).toInt());
        d.Cle = qint16(rs->value(QStringLiteral("INF_iKey")).toInt());
        d.Nom = ex_Description(QStringLiteral("IF"), d.Id);
        d.Taille = qint16(rs->value(QStringLiteral("INF_iTaille")).toInt());
        d.Format = rs->value(QStringLiteral("INF_tFormat")).toString();
        d.EstDate = ex_EstFormatDate(d.Format);
        // An empty validity text leaves both limits untouched; they are then 0 because d is new
        // for each row.
        ex_LimitesValidite(rs->value(QStringLiteral("INF_tValidite")).toString(), d.Min, d.Max);
        d.SaisieObligatoire = flag(rs, "INF_bSaisieObligatoire");
        d.LimiterListe = flag(rs, "INF_bLimiterListe");
        d.PreferenceNiveauSup = flag(rs, "INF_bPreferenceNiveauSup");
        d.VisibleClient = flag(rs, "INF_bVisibleClient");
        d.VisibleDossier = flag(rs, "INF_bVisibleDossier");
        d.VisibleRepere = flag(rs, "INF_bVisibleRepere");
        if (d.Type == 2)
            d.Liste = listeChoix(d.Id, d.LimiterListe);
        TableChampsLibres.append(d);
    }
    rs->close();
    ex_TrierChampsLibres(TableChampsLibres);
}

QString ex_ValeurChampLibre(const ChampLibreDef &definition, float nombre, const QString &texte, qint32 choix)
{
    // The order decides: a number field ignores its text and choice, and a nonzero choice wins
    // over the stored text.
    if (definition.Type == 1)
        return ex_TexteSingle(nombre);
    if (choix != 0)
        return ex_Description(QStringLiteral("IF"), choix);
    if (definition.EstDate && !texte.isEmpty()) {
        QString date;
        // The stored text is written, not the rewritten date. With "DD/MM/YYYY", "31/02/2024" is
        // no valid date and gives an empty value.
        return ValiderDateChampLibre(texte, definition.Format, date) ? texte : QString();
    }
    return texte;
}

void TraiterDivers(int niveau, qint32 id, const Balise &parent)
{
    // Compares the level, not the table's size, so a level without definitions is not queried
    // again for each client or item.
    if (niveau != NiveauCharge)
        ChargerChampsLibres(niveau);
    if (TableChampsLibres.isEmpty())
        return;
    // The id fills one of three slots and the unused ones stay 0; an item also needs its project.
    // Item 12 at level 2 reads client 0, project IdDossier, item 12.
    const qint32 client = niveau == NiveauClient ? id : 0;
    const qint32 projet = niveau == NiveauDossier ? id : niveau == NiveauRepere ? IdDossier : 0;
    const int repere = niveau == NiveauRepere ? int(id) : 0;
    const Balise champs = parent.enfant("ChampsLibres");
    for (const ChampLibreDef &d : std::as_const(TableChampsLibres)) {
        float nombre = 0;
        QString texte;
        qint32 choix = 0;
        datalayer::sai_LitAnnexe(client, projet, repere, d.Cle, d.Type, nombre, texte, choix);
        const Balise champ = champs.enfant("ChampLibre");
        champ("Numero", ex_NumeroChampLibre(d.Cle));
        champ("Nom", d.Nom);
        champ("Valeur", ex_ValeurChampLibre(d, nombre, texte, choix));
    }
}

void resetChampsLibres()
{
    TableChampsLibres.clear();
    // Without this, the emptied table would pass for a level that defines no field, and nothing
    // would be written.
    NiveauCharge = -1;
}

} // namespace projectexport
