// A document made of one table of a query's rows: the columns (field,
// caption, width in centimetres, bold, format mask) are set in ColonnesSQL
// before ImprimeTableauSQL runs the query on a connection and prints every
// row. No program of the suite calls it yet; it is kept for reports built on
// a statement.
#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

namespace printing {

class PrintJob;

struct DefColonneSQL {
    QString NomChamp;
    QString Titre;
    float LargeurCm = 0; // 0: the rest of the line
    bool Gras = false;
    QString Format; // "0", "0.00", "#,##0.0", a date mask like "dd/mm/yyyy"; empty: the field's own text
};

// Columns 1 to NbColonnesSQL (slot 0 unused).
extern QList<DefColonneSQL> ColonnesSQL;
extern int NbColonnesSQL;
extern float TaillePoliceSQL;

// Declares the table's columns from ColonnesSQL.
void PrepareColonnesTableau(PrintJob &job);
// Prints the rows of `sql` on `connexion` as a document named `titre`; a
// query that fails is reported through the message sink and nothing is
// printed.
void ImprimeTableauSQL(PrintJob &job, const platform::DatabasePtr &connexion, const QString &sql, const QString &titre);
// A field's text under a format mask.
QString TexteFormate(const QVariant &valeur, const QString &masque);

void resetSqlTable();

} // namespace printing
