// Locale-independent number text: the leading-number reading, the general
// number form that settings files, hand-over values and SQL text use, and the
// one test of whether a value or a text is a number, shared by the record
// filters, the settings files and the SQL literals.
//
// Both always use "." as the decimal separator, whatever the process locale
// (LC_NUMERIC or QLocale), so a value written on one machine reads the same
// on every other. Locale-aware reading of user input lives in the framework.
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace platform {

// The number that the leading part of `text` spells: blanks (space, tab,
// CR, LF) are ignored wherever they stand, then an optional sign, digits,
// an optional "." with digits and an optional exponent ("E", "e", "D" or
// "d", optional sign, digits). Reading stops at the first other character.
// A text that does not begin with a number, or whose number overflows a
// double, gives 0. "1,5" gives 1; " - 1 2.5e1x" gives -125.
double leadingNumber(QStringView text);

// The general number form: at most 15 significant digits, "." as decimal
// separator, no leading blank, no trailing zeros, and the exponent form
// ("1E+15", "1E-05") for magnitudes from 1e15 up or below 1e-4.
// 0 and -0 both give "0".
QString generalNumberText(double value);

// Whether `value` holds a number: a Boolean (the engine's -1 / 0), an integer
// of any width or a floating value. Texts, dates, Null and invalid values are
// not numbers, whatever they spell.
bool isNumberValue(const QVariant &value);

// Whether the whole of `text`, blanks around it aside, spells one number: an
// optional sign, ASCII digits (at least one) with at most one `decimal`
// separator, then an optional exponent ("E" or "e", optional sign, digits).
// When `thousands` is not null it may stand anywhere among the digits before
// the decimal separator. The default is the SQL form: "." and no thousands.
bool isNumberText(QStringView text, QChar decimal = QLatin1Char('.'), QChar thousands = QChar());

} // namespace platform
