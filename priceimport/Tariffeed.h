// Tariffeed's run: reads its start parameters, opens the lookup tables, reads
// the price source record by record into the price update, then shows the
// closing message and opens the list of what matched nothing in the editor.
//
// Called by the program's start-up window (main.cpp) once the window is up.
// The caller gives what the start-up resolved (folders, the command line,
// how to open the parameter database) through ContexteTariffeed, so the run
// itself does not depend on how the program started.
//
// Sources: the last four characters of the path, upper-cased, choose ".XML",
// ".UDL" or ".MDB"; anything else is a text file whose layout the start
// parameter "Parameters" gives ("1" delimited, "2" key=value lines). Writes
// are committed at the first record boundary once IntervalleValidation has
// passed since the last commit (each commit waits for the disk, so a commit
// every few thousand records cost more than the records' own writes); an
// interrupted run keeps exactly what was committed. Between two commits the
// run holds the parameter database's write lock, so that a second import into
// it waits for each commit, saying so (PriceUpdater.h). An XML source is deleted only when
// at least one price record was read from it and every record's writes were
// committed (none refused), and a database source's rows only after their
// prices were. Text sources are read line by line, in bounded memory; an XML
// source larger than TailleMaxSourceXml is refused and kept. A text or XML
// source is opened once, without following a link or waiting on a FIFO, and
// read from that descriptor: a link or anything but a regular file under its
// name is refused for what it is.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QString>
#include <functional>

namespace priceimport {

struct ContexteTariffeed {
    QString ligneCommande;     // the program's arguments, joined by blanks
    QString dossierTransfert;  // default folder of the source (ends with "/")
    QString dossierTemporaire; // folder of the lists (ends with "/")
    // Opens the parameter database (the program ends when it cannot).
    std::function<platform::DatabasePtr()> ouvrirParametres;
    // The first status-bar panel, with pending window events let run.
    std::function<void(const QString &text)> afficher;
    // The clock that paces the commits, in ms: read once when the records
    // start and once after each record. Empty: the system's steady clock.
    std::function<qint64()> horloge;
};

// Milliseconds between two commits of the price writes.
inline constexpr qint64 IntervalleValidation = 1000;

// The whole run; returns when the program is to unload. False when the run
// failed (after its message): the source was refused (not a regular file,
// not well-formed XML) or could not be read, or a list of what matched
// nothing could not be written whole. A missing source is no failure.
bool TraiterFichier(const ContexteTariffeed &contexte);

} // namespace priceimport
