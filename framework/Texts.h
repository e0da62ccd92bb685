// Text and value utilities: Null replacements, tokens, first-occurrence
// replacement, the last quoted text of a message, the computer's name.
//
// Values read from databases arrive as QVariant, a Null field as a null
// QVariant; these helpers give callers a plain text or date instead.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>

namespace framework {

template <typename T> void vs_Echanger(T &a, T &b)
{
    std::swap(a, b);
}

// The empty text for Null, else the value as text.
QString dv_NzTexte(const QVariant &value);

// 30 December 1899 at midnight (the date 0 of the databases) for Null, else the
// value as a date and time.
QDateTime dv_NzDate(const QVariant &value);

// True when a is earlier than b to the second (the precision of the general
// date form both are compared in).
bool dv_DateAvant(const QDateTime &a, const QDateTime &b);

// Takes the part before the first separator out of text and returns it; text
// keeps what follows that separator. Without a separator the whole text is
// returned and text becomes empty.
QString dv_ExtraireJeton(QString &text, const QString &separator);

// The text with its first occurrence of find replaced; the empty text when
// find does not occur.
QString dv_RemplacerPremier(const QString &text, const QString &find, const QString &replacement);

// The last part of the text between two single quotes, quotes included;
// "'UnKnown'" when the text holds fewer than two quotes.
QString vs_DernierTexteCite(const QString &text);

// The computer's host name.
QString vs_NomOrdinateur();

} // namespace framework
