// Text price sources: a delimited file (layout "1", one record per line) or
// key=value lines (layout "2", one value per line, a record per "REF").
//
// Called by the import driver, which hands every record to the price update.
// The whole file is read into memory (a price list of 100,000 lines is a few
// megabytes) and decoded as UTF-8, or as Windows-1252 when it is not valid
// UTF-8. Lines end with LF, CR LF or CR. Each record starts empty: a value
// that one line or record does not give is empty, never the previous one's.
#pragma once

#include "priceimport/PriceRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace priceimport {

using TraiterEnregistrement = std::function<void(EnregistrementPrix &record)>;

// The separator of a delimited file whose name was not given, from its first
// line: quote-comma-quote when the line holds that sequence, else
// quote-semicolon-quote when it holds that one, else ";".
QString detecterSeparateur(const QString &firstLine);

// Cuts a line at each separator, left to right (the last piece is the rest of
// the line), and removes one leading and one trailing double quote from each
// piece. Pieces are not trimmed.
QStringList decouperLigne(const QString &line, const QString &separator);

// The record of one delimited line: company reference, supplier reference,
// description, decor, class, price, flat-rate switch; pieces after the
// seventh are ignored.
EnregistrementPrix enregistrementDelimite(const QString &line, const QString &separator);

// Reads key=value lines: "REF", "DESC", "FOURN", "DECOR", "CLASSE", "PRIX" and
// "Calcul_PF" in any letter case; a "REF" line first hands on the pending
// record when it has a reference, and so does the end of the text.
void lireCleValeur(const QStringList &lines, const TraiterEnregistrement &traiter);

// Reads delimited lines; `detecter` takes the separator from the first line.
void lireDelimite(const QStringList &lines, bool detecter, const TraiterEnregistrement &traiter);

// The lines of a text file, decoded; false when it cannot be read.
bool lireLignes(const QString &path, QStringList &lines);

} // namespace priceimport
