// Texts of the miscellaneous database; see DiversTexts.h.
#include "datalayer/divers/DiversTexts.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/divers/DiversAccess.h"
#include "datalayer/divers/DiversDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "framework/data/kav_DATA.h"

namespace datalayer {

namespace {

// Keeps text values in tbl_TextesId and their descriptions in tbl_TextesDesc, and opens quotation
// texts and sub-texts. Each write first opens the exact row through a shared recordset, adds it
// inside the retry loop when it is absent, and stamps the database once the update has succeeded.
// Reading a description may widen the selection to other languages; writing one does not.
QString textesIdSelection(const QString &type, qint32 idTexte)
{
    return QStringLiteral("SELECT * FROM tbl_TextesId WHERE tType = %1 AND IdTexte = %2")
        .arg(sqlTexte(type), QString::number(idTexte));
}

QString textesDescSelection(const QString &type, qint32 idTexte)
{
    return QStringLiteral("SELECT * FROM tbl_TextesDesc WHERE tType = %1 AND PtrIdTexte = %2")
        .arg(sqlTexte(type), QString::number(idTexte));
}

QString inLanguage(const QString &selection, int langue)
{
    // arg applies to the added literal alone, not to the joined text, so a "%1" inside the quoted
    // kind of the selection stays untouched.
    return selection + QStringLiteral(" AND oLangue = %1").arg(langue);
}

} // namespace

float div_TexteValeur(const QString &type, qint32 idTexte)
{
    // A missing row and a stored zero both give 0; a caller that must tell them apart has to look
    // at RsTextesId afterwards.
    if (divers::openShared(RsTextesId, textesIdSelection(type, idTexte)))
        return 0;
    return RsTextesId->value(QStringLiteral("sValeur")).toFloat();
}

void div_SetTexteValeurs(const QString &type, qint32 idTexte, float sValeur, float sValeurBis, int iDivers,
                         bool bImprimer, bool bCumuler, bool bApres)
{
    // Positioned here rather than trusted from an earlier div_TexteValeur,
    // so that the values can never land on another text's row.
    div_TexteValeur(type, idTexte);
    auto &kav = framework::kavData();
    // A handle of its own keeps the loop on this recordset even if RsTextesId is replaced before
    // the update succeeds.
    const platform::RecordsetPtr rs = RsTextesId;
    divers::writeUntilUpdated(rs, [&] {
        // Tested on every pass, because a retry may start with or without the row. Kind and id are
        // set only on a new row.
        if (!kav.RecordExist(rs)) {
            kav.AddNew(rs);
            rs->setValue(QStringLiteral("tType"), type);
            rs->setValue(QStringLiteral("IdTexte"), idTexte);
        }
        rs->setValue(QStringLiteral("sValeur"), sValeur);
        rs->setValue(QStringLiteral("sValeurBis"), sValeurBis);
        rs->setValue(QStringLiteral("iDivers"), iDivers);
        rs->setValue(QStringLiteral("bImprimer"), bImprimer);
        rs->setValue(QStringLiteral("bCumuler"), bCumuler);
        rs->setValue(QStringLiteral("bApres"), bApres);
    });
    div_TouchModification();
}

QString div_GetTexteDesc(const QString &type, qint32 idTexte, int langue)
{
    const QString selection = textesDescSelection(type, idTexte);
    // The second open runs only when the first finds nothing. With texts in languages 1 and 2, a
    // request for 3 returns that of language 1, and RsTextesDesc then holds both rows. A row in
    // the requested language is used even when its text is empty.
    if (divers::openShared(RsTextesDesc, inLanguage(selection, langue)) &&
        divers::openShared(RsTextesDesc, selection + QStringLiteral(" ORDER BY oLangue")))
        return QString();
    return RsTextesDesc->value(QStringLiteral("tDescription")).toString();
}

void div_SetTexteDesc(const QString &type, qint32 idTexte, int langue, const QString &texte)
{
    // The empty flag is ignored because the loop tests for the row itself. There is no fallback to
    // another language here: it would overwrite that language's text.
    divers::openShared(RsTextesDesc, inLanguage(textesDescSelection(type, idTexte), langue));
    auto &kav = framework::kavData();
    const platform::RecordsetPtr rs = RsTextesDesc;
    divers::writeUntilUpdated(rs, [&] {
        if (!kav.RecordExist(rs)) {
            kav.AddNew(rs);
            rs->setValue(QStringLiteral("oLangue"), langue);
            rs->setValue(QStringLiteral("tType"), type);
            rs->setValue(QStringLiteral("PtrIdTexte"), idTexte);
        }
        rs->setValue(QStringLiteral("tDescription"), texte);
    });
    // Reached only after the update has succeeded. The stamp uses its own recordset, so
    // RsTextesDesc keeps its selection.
    div_TouchModification();
}

qint32 div_TexteDevisId(const QString &nom)
{
    return entierDe(premiereValeur(
        CnDivers, QStringLiteral("SELECT IdTexte FROM tbl_TextesDevis WHERE tNom = %1").arg(sqlTexte(nom)),
        QStringLiteral("IdTexte")));
}

bool div_OpenTexteDevis(qint32 idTexte)
{
    return divers::openShared(RsTexteDevis,
                              QStringLiteral("SELECT * FROM tbl_TextesDevis WHERE IdTexte = %1").arg(idTexte));
}

// Shares RsSousTexte with div_OpenSousTexteParNom, so either call replaces the row the other one
// loaded.
bool div_OpenSousTexte(qint32 idSousTexte)
{
    return divers::openShared(
        RsSousTexte,
        QStringLiteral("SELECT * FROM tbl_TextesDevis_SousTextes WHERE IdSousTexte = %1").arg(idSousTexte));
}

bool div_OpenSousTexteParNom(const QString &nomSousTexte)
{
    return divers::openShared(RsSousTexte,
                              QStringLiteral("SELECT * FROM tbl_TextesDevis_SousTextes WHERE tNomSousTexte = %1")
                                  .arg(sqlTexte(nomSousTexte)));
}

} // namespace datalayer
