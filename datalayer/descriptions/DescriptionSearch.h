// Searches of the parameter database's descriptions by their text (exact
// equality of tDescription, compared without case as the tables store it),
// the glazing-bar texts of an item, and the folding of accented letters.
// None of the four programs searches; the suite's data-entry programs do.
#pragma once

#include <QString>
#include <QVariant>

namespace datalayer {

// Id of the first tbl_DescId row with that origin, text and language; -1 when none.
qint32 desc_FindIdParTexte(const QString &origine, const QString &texte, int langue);
// The same in the screen language when the language is missing or 0.
qint32 desc_FindIdLangue(const QString &origine, const QString &texte, const QVariant &langue = QVariant());
// Line of the first row with that id, origin and text in any language; 0 when none.
qint32 desc_FindIdLigne(const QString &origine, const QString &texte, qint32 id);
// Id and line of the first row with that origin and text in any language;
// 0 and `ligne` untouched for an empty text or no row.
qint32 pub_FindIdEtLigne(const QString &origine, const QString &texte, qint32 &ligne);
// The number after "(nº" when the text holds it (any case), read without the
// table; otherwise the id of the first row with that origin and text in any
// language; 0 when none.
qint32 desc_FindIdDansTexte(const QString &origine, const QString &texte);
// The first frame model, in stored order, whose "MD" description is the text; 0 when none.
qint32 desc_FindDormant(const QString &texte);

// The glazing-bar model text ("PB") and decor text ("DC", exterior, then
// "/" and the interior decor when it differs) of an item; the outputs stay
// as they were when the item has no glazing bars.
void pub_PetitBoisDescriptions(qint32 idProjet, int idElevation, QString &modele, QString &decor);

// The text with à ä ã â, ç, é è ë, ï î, ö ô, ù ü û folded to their plain
// letter and every other character outside ASCII replaced by "_".
QString pub_SansAccents(const QString &texte);

} // namespace datalayer
