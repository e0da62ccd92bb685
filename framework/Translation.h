// Run-time translation: every text the three child programs show is written
// in French and is itself the key of its wording, in each of 18 languages, in
// the captions database "Captions_NOX.MDB" (CheminMdb; one table per
// language, "tbl_" + the language's suffix).
//
// trd_Traduire looks a key up in the screen language's table, then, for a
// language other than 1, in its alternate language's table and in
// "tbl_FRA_BEL"; a text no table knows comes back as it was given. Keys
// compare without case, accented capitals included ("ÉTAT" finds "état").
// Each language table is read once into memory when the database is first
// needed, and again only after trd_CloseCaptions.
//
// A missing captions database (or language table) is reported once per run in
// a warning; the texts are then shown untranslated and the program goes on.
#pragma once

#include <QString>

namespace framework {

// The key's wording in the screen language. Rules: a trailing "..." and then
// a trailing ":" are set aside, the key is cut to 64 characters and its
// trailing blanks removed; "..." or ":" alone come back as they are, "-" as
// "-"; a text beginning with "*" comes back without its star, untranslated. A
// wording found in the screen language's table gets the "..." back, or " :"
// after its trailing blanks are removed; a wording from a fallback table does
// not.
QString trd_Traduire(const QString &text);

// Closes the captions database and forgets the tables read; the next
// trd_Traduire opens it again.
void trd_CloseCaptions();

bool trd_ReturnFalse();

// The translated "Non-specifie" (looked up once), between parentheses when asked.
QString vs_NonSpecifie(bool inParentheses);

// Forgets the captions, the warnings given and the cached texts (tests).
void resetTranslation();

} // namespace framework
