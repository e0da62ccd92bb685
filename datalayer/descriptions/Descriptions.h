// Multilingual descriptions: the display text of every coded thing of the
// suite (a company reference "RS", a decor "DC"/"DE", a series "SE", a frame
// model "MD", a message "MS", a labour post "MO", an environment variable
// "VE" and its values "&E", the lines of a multi-line text "@L"...), looked
// up by its two-letter origin code and an id (tbl_DescId) or a text
// reference (tbl_DescRef) of the parameter database.
//
// A lookup returns the text in the asked language (the screen language
// LangueEcran unless a language is given); when that row is missing, the
// secondary language LangueAlternative's row if it has a text; else the row
// in the language the key was first written in, which the key's creation row
// (language 0, oLangueCreation) records. A row that exists in the asked
// language wins even when its text is empty. A missing description is the
// empty text, never an error.
//
// The two tables are read through table-type recordsets on their indexes
// (RsDescRef on Cle_DescRef, RsDescId on Cle_DescId), opened on first use and
// kept for the run; database errors reach the caller.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace datalayer {

extern platform::RecordsetPtr RsDescRef; // tbl_DescRef, index Cle_DescRef
extern platform::RecordsetPtr RsDescId;  // tbl_DescId, index Cle_DescId

// Opens both recordsets on DbParametres.
void desc_OpenTables();
// Forgets that they are open: the next use opens them again.
void desc_Reset();
// True once desc_OpenTables ran (and desc_Reset did not follow).
bool desc_TablesOuvertes();

// The description of a key in the screen language. A text key is a
// reference; any other key an id. The line counts only for "@L" and "&E".
// Special origins: "MD" shows the model whose profiles a frame model uses
// (desc_GetDormant); "MS" ids 1 to 1048575 are system messages
// (desc_GetMessage); "DC" by id gives the decor's short text, its first 8
// characters.
QString desc_GetDescription(const QString &origine, const QVariant &cle, const QVariant &ligne = QVariant());
// The same in a given language (255 is a language too), without the "MS"
// system messages and without the "DC" cut.
QString desc_GetDescriptionLangue(const QString &origine, const QVariant &cle, int langue,
                                  const QVariant &ligne = QVariant());

// The lookups with their language fallback.
QString desc_LookupRef(const QString &origine, const QString &reference, int langue);
QString desc_LookupId(const QString &origine, qint32 id, qint32 ligne, int langue);
// desc_LookupId("RS", id, 0, langue).
QVariant desc_GetRS(qint32 id, int langue);

// A frame model's text; for a model that uses another model's profiles, the
// other model's text followed by " [--> Serie <series text>]". Empty when
// the model is not in tbl_Dormant.
QString desc_GetDormant(qint32 idDormant, int langue);
// A system message's translated text, or "Id = <id> (Message inconnue)".
QString desc_GetMessage(qint32 idMessage);

// True when the key's row (and line) exists in that language. The tables
// must be open already (false otherwise).
bool desc_Exists(const QString &origine, const QVariant &cle, int langue, const QVariant &ligne = QVariant());

// The line that a key's origin uses: the given one for "@L" and "&E", else 0.
qint32 desc_LigneDe(const QString &origine, const QVariant &ligne);
// True when a key names a reference (a text) rather than an id.
bool desc_EstReference(const QVariant &cle);

// Closes nothing, forgets both recordsets (tests).
void resetDescriptions();

} // namespace datalayer
