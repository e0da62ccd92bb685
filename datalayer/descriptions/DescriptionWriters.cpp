// Description writers, deletion and renaming; see DescriptionWriters.h.
#include "datalayer/descriptions/DescriptionWriters.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"

#include "framework/StartupState.h"
#include "platform/db/Transaction.h"

namespace datalayer {

namespace {

// Positions `rs` on the row of the key in `langue`, adding it (after the
// key's creation row when that is missing too), and writes the text.
void ecrire(const platform::RecordsetPtr &rs, const QStringList &champs, const QVariantList &cle, int langue,
            const QString &texte)
{
    // The seek values must follow the order of the index: origin, the fields of champs, then the
    // language.
    auto chercher = [&](int l) {
        QVariantList k = cle;
        k << l;
        return rs->seek(QStringLiteral("="), k);
    };
    // Starts a row without saving it; the caller completes it and calls update(). cle begins with
    // the origin, so the value of champs[i] is at cle[i + 1].
    auto ajouter = [&](int l) {
        rs->addNew();
        rs->setValue(QStringLiteral("tOrigine"), cle.first());
        for (int i = 0; i < champs.size(); ++i)
            rs->setValue(champs[i], cle[i + 1]);
        rs->setValue(QStringLiteral("oLangue"), l);
    };

    if (chercher(langue)) {
        rs->edit();
    } else {
        // Row 0 records in which language the key was first written. A new key written in language
        // 2 gets a row 0 with oLangueCreation 2 and no text from here, then a row 2 holding the
        // text.
        if (!chercher(0)) {
            ajouter(0);
            rs->setValue(QStringLiteral("oLangueCreation"), langue);
            // Saved before the next addNew(), which would otherwise start another row over this
            // pending one.
            rs->update();
        }
        if (langue == 0) {
            chercher(0); // the creation row is that language's own row
            rs->edit();
        } else {
            ajouter(langue);
        }
    }
    // Shared by all branches: the recordset is in edit or add mode by now, and this one update()
    // ends either.
    rs->setValue(QStringLiteral("tDescription"), texte);
    rs->update();
}

} // namespace

void desc_SetDescription(const QString &origine, const QVariant &cle, const QString &texte, const QVariant &ligne)
{
    desc_SetDescriptionLangue(origine, cle, framework::LangueEcran, texte, ligne);
}

void desc_SetDescriptionLangue(const QString &origine, const QVariant &cle, int langue, const QString &texte,
                               const QVariant &ligne)
{
    // The kind of key picks the table: references go to tbl_DescRef, which has no line, and
    // numeric ids to tbl_DescId, with the line worked out by desc_LigneDe.
    if (desc_EstReference(cle))
        desc_SetRef(origine, cle.toString(), langue, texte);
    else
        desc_SetId(origine, entierDe(cle), desc_LigneDe(origine, ligne), langue, texte);
}

void desc_SetRef(const QString &origine, const QString &reference, int langue, const QString &texte)
{
    // The tables are opened on first use, as the recordset passed below must exist before the
    // seek.
    if (!desc_TablesOuvertes())
        desc_OpenTables();
    ecrire(RsDescRef, {QStringLiteral("tReference")}, {origine, reference}, langue, texte);
}

void desc_SetId(const QString &origine, qint32 id, qint32 ligne, int langue, const QString &texte)
{
    if (!desc_TablesOuvertes())
        desc_OpenTables();
    ecrire(RsDescId, {QStringLiteral("Id"), QStringLiteral("IdLigne")}, {origine, id, ligne}, langue, texte);
}

void desc_Delete(const QString &origine, const QVariant &cle, const QVariant &ligne)
{
    // No statement here names a language, so a deletion takes the key's texts in every language,
    // along with its creation row.
    if (desc_EstReference(cle)) {
        DbParametres->execute(QStringLiteral("DELETE FROM tbl_DescRef WHERE tOrigine=? AND tReference=?"),
                              {origine, cle.toString()});
        return;
    }
    // For these two origins a missing line means all lines of the id. Any other origin without a
    // line deletes just the one desc_LigneDe returns.
    const bool toutesLignes = (origine == QLatin1String("@L") || origine == QLatin1String("&E")) && !ligne.isValid();
    if (toutesLignes)
        DbParametres->execute(QStringLiteral("DELETE FROM tbl_DescId WHERE tOrigine=? AND Id=?"),
                              {origine, entierDe(cle)});
    else
        DbParametres->execute(QStringLiteral("DELETE FROM tbl_DescId WHERE tOrigine=? AND Id=? AND IdLigne=?"),
                              {origine, entierDe(cle), desc_LigneDe(origine, ligne)});
}

void desc_RenameRef(const QString &origine, const QString &ancienne, const QString &nouvelle)
{
    // Clearing the new reference and renaming the old one belong together: the rows removed to
    // make room must not be lost if the rename does not follow.
    platform::Transaction transaction(*DbParametres);
    // References compare without case: deleting the "new" one first would
    // delete the very rows being renamed.
    if (ancienne.compare(nouvelle, Qt::CaseInsensitive) != 0)
        desc_Delete(origine, nouvelle);
    // Moves the rows of all languages at once, creation row included, which is why the new
    // reference's rows had to go first: both sets could hold the same languages.
    DbParametres->execute(QStringLiteral("UPDATE tbl_DescRef SET tReference=? WHERE tOrigine=? AND tReference=?"),
                          {nouvelle, origine, ancienne});
    transaction.commit();
}

} // namespace datalayer
