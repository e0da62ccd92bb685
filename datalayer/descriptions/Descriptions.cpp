// Description lookups with their language fallback; see Descriptions.h.
#include "datalayer/descriptions/Descriptions.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/SystemDatabase.h"

#include "framework/StartupState.h"
#include "framework/Texts.h"
#include "framework/Translation.h"

namespace datalayer {

// Turns a coded key into display text. Both public description calls go through decrire, which
// sends text keys to tbl_DescRef and ids to tbl_DescId once the special origins are dealt with;
// rechercher then walks the language fallback on the chosen table. The two recordsets are shared
// state and each seek moves their current record, so a value has to be read before the next seek.
// Lookups open the tables on first use, whereas desc_Exists answers false while they are closed.
platform::RecordsetPtr RsDescRef;
platform::RecordsetPtr RsDescId;

namespace {

bool tablesOuvertes = false;

// Ids 1 .. 2^20 - 1 of "MS" are the system's own messages.
constexpr qint32 FinMessagesSysteme = 1048576;

void ouvrirSiBesoin()
{
    if (!tablesOuvertes)
        desc_OpenTables();
}

bool chercher(const platform::RecordsetPtr &rs, QVariantList cle, int langue)
{
    // The language is the last part of both indexes. The key is a by-value copy, so appending here
    // leaves the caller's list ready for the next language tried.
    cle << langue;
    return rs->seek(QStringLiteral("="), cle);
}

QString description(const platform::RecordsetPtr &rs)
{
    return framework::dv_NzTexte(rs->value(QStringLiteral("tDescription")));
}

// The fallback chain on one table; `cle` is the key without its language.
QString rechercher(const platform::RecordsetPtr &rs, const QVariantList &cle, int langue)
{
    // With language 3 asked, 2 as the alternative and 1 as the creation language, the seeks run 3,
    // 2, 0, 1 and stop at the first usable row.
    if (chercher(rs, cle, langue))
        return description(rs);
    // An alternative language of 0 switches this step off; seeking it would land on the creation
    // row.
    if (framework::LangueAlternative != 0 && chercher(rs, cle, framework::LangueAlternative)) {
        const QString texte = description(rs);
        if (!texte.isEmpty())
            return texte;
    }
    if (!chercher(rs, cle, 0))
        return QString();
    // Read before the next seek, which moves the recordset off the creation row.
    const int creation = entierDe(rs->value(QStringLiteral("oLangueCreation")));
    return chercher(rs, cle, creation) ? description(rs) : QString();
}

// The lookup shared by both entry points; `ecran` adds the "MS" system
// messages and the "DC" cut that only the screen lookup has.
QString decrire(const QString &origine, const QVariant &cle, int langue, const QVariant &ligne, bool ecran)
{
    // Text keys leave here, so none of the origin cases below applies to them, the "DC" cut
    // included.
    if (desc_EstReference(cle))
        return desc_LookupRef(origine, cle.toString(), langue);
    const qint32 id = entierDe(cle);
    if (origine == QLatin1String("RS"))
        return desc_LookupId(origine, id, 0, langue);
    if (origine == QLatin1String("MD"))
        return desc_GetDormant(id, langue);
    // Ids below 1 or from 1048576 on fall through to the ordinary table lookup.
    if (ecran && origine == QLatin1String("MS") && id > 0 && id < FinMessagesSysteme)
        return desc_GetMessage(id);
    const QString texte = desc_LookupId(origine, id, desc_LigneDe(origine, ligne), langue);
    return ecran && origine == QLatin1String("DC") ? texte.left(8) : texte;
}

} // namespace

void desc_OpenTables()
{
    RsDescRef = platform::Recordset::openTable(DbParametres, QStringLiteral("tbl_DescRef"));
    RsDescRef->setIndex(QStringLiteral("Cle_DescRef"));
    RsDescId = platform::Recordset::openTable(DbParametres, QStringLiteral("tbl_DescId"));
    RsDescId->setIndex(QStringLiteral("Cle_DescId"));
    // Set last, so that when a first opening fails the flag stays false and the next lookup tries
    // both tables again.
    tablesOuvertes = true;
}

void desc_Reset()
{
    tablesOuvertes = false;
}

bool desc_TablesOuvertes()
{
    return tablesOuvertes;
}

bool desc_EstReference(const QVariant &cle)
{
    // The variant's type alone decides: the text "12" is a reference, the number 12 an id.
    return cle.typeId() == QMetaType::QString;
}

qint32 desc_LigneDe(const QString &origine, const QVariant &ligne)
{
    if (origine == QLatin1String("@L") || origine == QLatin1String("&E"))
        return entierDe(ligne);
    return 0;
}

QString desc_GetDescription(const QString &origine, const QVariant &cle, const QVariant &ligne)
{
    return decrire(origine, cle, framework::LangueEcran, ligne, true);
}

QString desc_GetDescriptionLangue(const QString &origine, const QVariant &cle, int langue, const QVariant &ligne)
{
    return decrire(origine, cle, langue, ligne, false);
}

QString desc_LookupRef(const QString &origine, const QString &reference, int langue)
{
    ouvrirSiBesoin();
    return rechercher(RsDescRef, {origine, reference}, langue);
}

QString desc_LookupId(const QString &origine, qint32 id, qint32 ligne, int langue)
{
    ouvrirSiBesoin();
    return rechercher(RsDescId, {origine, id, ligne}, langue);
}

QVariant desc_GetRS(qint32 id, int langue)
{
    return desc_LookupId(QStringLiteral("RS"), id, 0, langue);
}

QString desc_GetDormant(qint32 idDormant, int langue)
{
    platform::RecordsetPtr rs = platform::Recordset::openTable(DbParametres, QStringLiteral("tbl_Dormant"), true);
    rs->setIndex(QStringLiteral("Cle_Dormant"));
    QString texte;
    if (rs->seek(QStringLiteral("="), {idDormant})) {
        // Taken before the second seek below, which moves this recordset to the other model's row.
        const qint32 utile = entierDe(rs->value(QStringLiteral("IdDormantUtile")));
        if (utile == idDormant) {
            texte = desc_LookupId(QStringLiteral("MD"), idDormant, 0, langue);
        } else {
            texte = desc_LookupId(QStringLiteral("MD"), utile, 0, langue);
            // If model 12 uses model 7, the text is that of 7 and the series comes from the row of
            // 7. Without such a row the text stays without its suffix.
            if (rs->seek(QStringLiteral("="), {utile}))
                texte +=
                    QStringLiteral(" [--> ") + framework::trd_Traduire(QStringLiteral("Serie")) + QLatin1Char(' ') +
                    desc_LookupId(QStringLiteral("SE"), entierDe(rs->value(QStringLiteral("PtrIdSerie"))), 0, langue) +
                    QLatin1Char(']');
        }
    }
    rs->close();
    return texte;
}

QString desc_GetMessage(qint32 idMessage)
{
    if (RsMessageKAV && RsMessageKAV->seek(QStringLiteral("="), {idMessage}))
        return framework::trd_Traduire(QStringLiteral("Msg:") +
                                       framework::dv_NzTexte(RsMessageKAV->value(QStringLiteral("TMessage"))));
    return QStringLiteral("Id = ") + QString::number(idMessage) + QStringLiteral(" (") +
           framework::trd_Traduire(QStringLiteral("Message inconnue")) + QLatin1Char(')');
}

bool desc_Exists(const QString &origine, const QVariant &cle, int langue, const QVariant &ligne)
{
    if (!tablesOuvertes)
        return false;
    if (desc_EstReference(cle))
        return chercher(RsDescRef, {origine, cle.toString()}, langue);
    // One exact seek without fallback: this can be false for a language in which a lookup still
    // returns a text.
    return chercher(RsDescId, {origine, entierDe(cle), desc_LigneDe(origine, ligne)}, langue);
}

void resetDescriptions()
{
    RsDescRef.reset();
    RsDescId.reset();
    tablesOuvertes = false;
}

} // namespace datalayer
