// Lists for list controls made from a recordset: the rows shown in a list or
// combo box, or coded as one text ("#data;text|#data;text") that the forms of
// the suite pass around; and the joining of a folder with a stored file name.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QWidget;

namespace datalayer {

// Fills a list or combo box (QListWidget, QComboBox) with one line per row:
// the text field as text, the data field as item data (Qt::UserRole); the
// recordset is left on its first row.
void sai_RemplitListe(QWidget *control, const platform::RecordsetPtr &rs, const QString &textField,
                      const QString &dataField);
// "#data;text" for each row from the current one to the end, joined by "|".
QString sai_ListeDepuisRecordset(const platform::RecordsetPtr &rs, const QString &textField, const QString &dataField);
// "#0;" (the entry "none"), then "|" and the list when it is not empty.
QString sai_ListeAjouteAucun(const QString &liste);
// The name alone when it is already absolute (a drive letter "X:" or a
// leading "/"), else the folder and the name joined.
QString sai_CheminAbsolu(const QString &folder, const QString &name);

} // namespace datalayer
