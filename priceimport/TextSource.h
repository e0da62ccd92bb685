// Text price sources: a delimited file (layout "1", one record per line) or
// key=value lines (layout "2", one value per line, a record per "REF").
//
// Called by the import driver, which hands every record to the price update.
// Lines come one at a time from the file (platform::TextLineReader: UTF-8,
// UTF-16 with its byte-order mark, or Windows-1252), so a price list of any
// size is read in bounded memory. Each record starts empty: a value that one
// line or block does not give is empty, never the previous one's.
#pragma once

#include "priceimport/PriceRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace priceimport {

using TraiterEnregistrement = std::function<void(EnregistrementPrix &record)>;
// A record that is not handed on, with the reason to list it under.
using RefuserEnregistrement = std::function<void(const EnregistrementPrix &record, const QString &raison)>;
// The next line of the source, without its end; false after the last one.
// `tropLongue` tells a line longer than the reader keeps: `line` then holds
// only its start, and the reader has already listed it by its number.
using LigneSuivante = std::function<bool(QString &line, bool &tropLongue)>;

// The reason a key=value block with a cut value is refused under.
extern const QString RaisonLigneTropLongue;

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
// "Calcul_PF" in any letter case. A block runs from a "REF" line to the next
// one (values before the first "REF" are a block of their own) and starts
// empty; at its end it is handed on when its reference is not blank, and
// otherwise refused with RaisonReferenceVide. A block one of whose values
// came from a cut line is refused whole with RaisonLigneTropLongue (that
// value left empty): part of a value must not pass for all of it, nor the
// next block's values land in this one. A cut line of another key is
// ignored like any line of another key.
void lireCleValeur(const LigneSuivante &suivante, const TraiterEnregistrement &traiter,
                   const RefuserEnregistrement &refuser);

// Reads delimited lines; `detecter` takes the separator from the first line.
// A cut line is no record.
void lireDelimite(const LigneSuivante &suivante, bool detecter, const TraiterEnregistrement &traiter);

} // namespace priceimport
