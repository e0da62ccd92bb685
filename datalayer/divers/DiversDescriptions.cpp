// Descriptions of the miscellaneous database; see DiversDescriptions.h.
#include "datalayer/divers/DiversDescriptions.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include "framework/StartupState.h"
#include "framework/Texts.h"
#include "framework/data/kav_DATA.h"

namespace datalayer {

namespace {

// Reads and writes tbl_DescId, where a description has one row per language and a row of language
// 0 that records its creation language. Reads go through champLangue and fall back from language
// to language in descDiv_LookupId. Writes go through descDiv_SetId, which adds the language 0 row
// before the first text of a key. The last routines search the other way, from a text to its id.
QString cle(const QString &origine, qint32 id, int langue)
{
    return QStringLiteral("SELECT * FROM tbl_DescId WHERE tOrigine=") + sqlTexte(origine) + QStringLiteral(" AND Id=") +
           QString::number(id) + QStringLiteral(" AND oLangue=") + QString::number(langue);
}

// A field of the key's row in a language; `found` tells whether it exists.
// Read for several descriptions of every item: the statement is prepared once.
QVariant champLangue(const QString &origine, qint32 id, int langue, const QString &champ, bool *found)
{
    return premiereValeur(CnDivers, QStringLiteral("SELECT * FROM tbl_DescId WHERE tOrigine=? AND Id=? AND oLangue=?"),
                          {origine, id, langue}, champ, found);
}

// tDescription of the key's row in a language.
QString texteLangue(const QString &origine, qint32 id, int langue, bool *found)
{
    return framework::dv_NzTexte(champLangue(origine, id, langue, QStringLiteral("tDescription"), found));
}

} // namespace

QString descDiv_GetDescription(const QString &origine, qint32 id)
{
    return descDiv_LookupId(origine, id, framework::LangueEcran);
}

QString descDiv_LookupId(const QString &origine, qint32 id, int langue)
{
    bool found = false;
    QString texte = texteLangue(origine, id, langue, &found);
    // A row in the requested language ends the search even when its text is empty; only the
    // alternative language must have a text to be accepted.
    if (found)
        return texte;
    // 0 stands for no alternative language here. Without the test the lookup would read the
    // creation row as if it were a translation.
    if (framework::LangueAlternative != 0) {
        texte = texteLangue(origine, id, framework::LangueAlternative, &found);
        if (found && !texte.isEmpty())
            return texte;
    }
    // The language 0 row gives the number of the language to read next: with oLangueCreation = 2,
    // the text comes from the row of language 2.
    const QVariant creation = champLangue(origine, id, 0, QStringLiteral("oLangueCreation"), &found);
    if (!found)
        return QString();
    return texteLangue(origine, id, entierDe(creation), &found);
}

void descDiv_SetDescription(const QString &origine, qint32 id, const QString &texte)
{
    descDiv_SetId(origine, id, framework::LangueEcran, texte);
}

void descDiv_SetId(const QString &origine, qint32 id, int langue, const QString &texte)
{
    auto &kav = framework::kavData();
    platform::RecordsetPtr rs = ouvrirModifiable(CnDivers, cle(origine, id, langue));
    if (!kav.RecordExist(rs)) {
        // Fills only the key fields; the caller sets the remaining ones and calls update.
        auto ajouter = [&](int l) {
            kav.AddNew(rs);
            rs->setValue(QStringLiteral("tOrigine"), origine);
            rs->setValue(QStringLiteral("Id"), id);
            rs->setValue(QStringLiteral("oLangue"), l);
        };
        // Checked through a separate recordset, because rs is limited to the requested language
        // and cannot show the language 0 row.
        platform::RecordsetPtr creation = ouvrirModifiable(CnDivers, cle(origine, id, 0));
        const bool creationPresente = kav.RecordExist(creation);
        fermer(creation);
        // For a new key in language 2 this stores row 0 with oLangueCreation = 2, then row 2
        // receives the text. When row 0 exists, its creation language is left unchanged.
        if (!creationPresente) {
            ajouter(0);
            rs->setValue(QStringLiteral("oLangueCreation"), langue);
            rs->update();
        }
        // For language 0 the creation row is itself the target, and a second add would duplicate
        // its key.
        if (langue != 0)
            ajouter(langue);
    }
    rs->setValue(QStringLiteral("tDescription"), texte);
    rs->update();
    fermer(rs);
}

qint32 descDiv_FindIdParTexte(const QString &origine, const QString &texte, int langue)
{
    bool found = false;
    const QVariant id = premiereValeur(CnDivers,
                                       QStringLiteral("SELECT Id FROM tbl_DescId WHERE tOrigine=") + sqlTexte(origine) +
                                           QStringLiteral(" AND tDescription=") + sqlTexte(texte) +
                                           QStringLiteral(" AND oLangue=") + QString::number(langue),
                                       QStringLiteral("Id"), &found);
    // The flag decides, not the number, so a stored id of 0 still counts as a match.
    return found ? entierDe(id) : -1;
}

qint32 descDiv_FindIdLangue(const QString &origine, const QString &texte, const QVariant &langue)
{
    const int l = entierDe(langue);
    // Since 0 is replaced by the screen language, creation rows cannot be searched through this
    // routine; descDiv_FindIdParTexte takes 0 literally.
    return descDiv_FindIdParTexte(origine, texte, l == 0 ? framework::LangueEcran : l);
}

qint32 pub_TexteIdParDesc(const QString &type, const QString &description)
{
    if (description.isEmpty())
        return 0;
    // The language is not part of the condition, so a text matches whichever language it was
    // stored in.
    return entierDe(premiereValeur(CnDivers,
                                   QStringLiteral("SELECT PtrIdTexte FROM tbl_TextesDesc WHERE tType=") +
                                       sqlTexte(type) + QStringLiteral(" AND tDescription=") + sqlTexte(description),
                                   QStringLiteral("PtrIdTexte")));
}

} // namespace datalayer
