// Descriptions of the miscellaneous database (CnDivers, tbl_DescId without
// lines): tariff versions "DV", tariff names "TN" and descriptions "TD",
// with the same language fallback as the parameter database's descriptions,
// read and written by SQL through kav_DATA. Also the text ids of the
// miscellaneous database's tbl_TextesDesc.
#pragma once

#include <QString>
#include <QVariant>

namespace datalayer {

// descDiv_LookupId in the screen language.
QString descDiv_GetDescription(const QString &origine, qint32 id);
// The text in that language, else in the secondary language when it has a
// text, else in the key's creation language; "" when none.
QString descDiv_LookupId(const QString &origine, qint32 id, int langue);

// Stores a text in the screen language / in a given language, adding the
// key's creation row when it is missing.
void descDiv_SetDescription(const QString &origine, qint32 id, const QString &texte);
void descDiv_SetId(const QString &origine, qint32 id, int langue, const QString &texte);

// Id of the first row with that origin, text and language; -1 when none.
qint32 descDiv_FindIdParTexte(const QString &origine, const QString &texte, int langue);
// The same in the screen language when the language is missing or 0.
qint32 descDiv_FindIdLangue(const QString &origine, const QString &texte, const QVariant &langue = QVariant());

// PtrIdTexte of the first tbl_TextesDesc row of that kind and text; 0 for an
// empty text or no row.
qint32 pub_TexteIdParDesc(const QString &type, const QString &description);

} // namespace datalayer
