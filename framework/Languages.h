// The 18 screen languages of the captions database (codes, table suffixes,
// display names, short codes), the lists that offer them, accent folding and
// the translation of report layout files.
//
// Language codes are LangueEcran's: 1 French (Belgium) to 18 French (Canada);
// 255 is the export language of the lists, not a screen language.
#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace framework {

// Language tables: the table suffix of a code ("FRA_BEL" for unknown codes),
// the translated display name of a code (1 to 18, or 255 "Exportation"), and
// the short code of the screen language ("Fra", "Ndl"...).
QString trd_LanguageTableSuffix(int code);
QString trd_LanguageName(int code);
QString trd_LanguageShortCode();

// Fills a list with the display names of languages 1 to 18 (and "Exportation"
// with withExport), each with its code as item data.
void trd_FillLanguageList(QComboBox *list, bool withExport);
void trd_FillLanguageList(QListWidget *list, bool withExport);
// "#1;Francais|#2;Francais (Alternatif)|..." for a grid's combo column.
QString trd_LanguageComboList(bool withExport);

// True when the text holds one of é è à ç ë Ë ê Ê ù ö Ö ô Ô ü Ü.
bool trd_HasAccents(const QString &text);
// Folds those accents in place (É and the others outside the set stay).
void trd_RemoveAccents(QString &text);

// Copies the report layout file CheminReports + fileName to CheminTmp with its
// "CAPTION=" values translated, and returns the copy's path (empty when the
// layout cannot be read or the copy written, after a message).
QString trd_TranslateReportFile(const QString &fileName);

} // namespace framework
