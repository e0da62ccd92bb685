// Texts of the miscellaneous database: the values of a text by kind and id
// (kind "TVA" holds VAT rates in percent), the description of a text per
// language (kinds "REM" remarks, "TIT" titles, "COV" conditions), and the
// quotation texts with their sub-texts.
//
// Callers: the project sheet and the export read the VAT rate, the item
// details and the export read descriptions. The shared recordsets and the
// write rule are those of DiversDatabase.h.
#pragma once

#include <QString>

namespace datalayer {

// sValeur of the text; 0 when it has none. Leaves RsTextesId on the row.
float div_TexteValeur(const QString &type, qint32 idTexte);
// Writes the values of the text (adding its row when missing), then stamps.
void div_SetTexteValeurs(const QString &type, qint32 idTexte, float sValeur, float sValeurBis, int iDivers,
                         bool bImprimer, bool bCumuler, bool bApres);

// The description in the language, else in any language the text has; ""
// when it has none.
QString div_GetTexteDesc(const QString &type, qint32 idTexte, int langue);
// Writes the description in the language (adding its row), then stamps.
void div_SetTexteDesc(const QString &type, qint32 idTexte, int langue, const QString &texte);

// Quotation texts.
qint32 div_TexteDevisId(const QString &nom); // 0 when none
bool div_OpenTexteDevis(qint32 idTexte);
bool div_OpenSousTexte(qint32 idSousTexte);
bool div_OpenSousTexteParNom(const QString &nomSousTexte);

} // namespace datalayer
