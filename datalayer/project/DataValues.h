// Field values and SQL text of the data layer's readers and writers.
//
// Values come from two kinds of connection: a desktop file gives each field
// the type its declared column type says, a server (ODBC) gives what its
// driver gives, often text for numbers and 1 for true. The conversions below
// read both alike: Null is 0, false or the empty text; a number held as text
// is read from the start of its text with "." as decimal separator.
//
// Every text value placed into an SQL statement goes through sqlTexte, so a
// name holding a quote, ";", "[", "]" or "order by" is compared as it stands.
#pragma once

#include <QString>
#include <QVariant>

namespace datalayer {

// The text as an SQL text literal: between single quotes, each single quote
// inside doubled.
QString sqlTexte(const QString &text);

// The number of a field value: Null and text that does not begin with a
// number give 0, true gives -1.
double nombreDe(const QVariant &value);

// nombreDe rounded to the nearest whole number (halves to even), clamped to
// 32 bits: ids, counters, item numbers and codes.
qint32 entierDe(const QVariant &value);

// A boolean field: any non-zero number (-1 desktop, 1 server) and the texts
// "true"/"vrai" are true; Null is false.
bool vraiDe(const QVariant &value);

} // namespace datalayer
