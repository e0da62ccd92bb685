// The query of a report template, checked and read within bounds: one
// statement that only reads, run on the report's source with its rows, the
// bytes of each value, the bytes of all the values taken, the memory the
// engine takes for it and its time bounded, so that no template can hold the
// memory, the temporary disk or the program without end.
//
// Callers: the report templates (ReportTemplates.cpp), on the source they
// opened read-only.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

namespace printing {

struct BornesRequete {
    int lignes = 0;          // rows at most
    qint64 octetsValeur = 0; // bytes of one value (text in UTF-8), and of the values of one printed row, at most
    qint64 octetsTotal = 0;  // bytes of all the values taken at most
    // Bytes the engine may take for the query at most: its sorts, groupings
    // and temporary tables, kept in memory rather than in temporary files.
    qint64 octetsMoteur = qint64(128) << 20;
    int dureeMs = 0;         // the time limit, for its message
    QDeadlineTimer echeance; // when that time is out; the caller holds it while it lays the rows out
};

// Reads the rows of `requete` on `db`, each as the texts of `colonnes` (result
// columns named without regard to case, in that order), into `lignes`. The
// connection is held to reading (platform/db/ReadingAuthorizer.h), to the
// deadline and to the memory bound (platform/db/QueryMemoryLimit.h: its
// temporary storage in memory, never in files), and may build no value
// longer than the value bound. Returns "" when every row was read, else why
// the report cannot be printed: the engine's error, a refused statement with
// its true reason (a write, a pragma, a function that reaches into the
// engine, more than one statement), or the bound that was passed.
QString LireRequeteRapport(platform::JetDatabase &db, const QString &requete, const QStringList &colonnes,
                           const BornesRequete &bornes, QList<QStringList> &lignes);

// What a report that ran out of time says.
QString DureeRapportDepassee(const BornesRequete &bornes);

} // namespace printing
