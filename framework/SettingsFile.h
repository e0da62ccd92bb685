// Typed settings files: every value of a settings file (the per-user
// preferences, the user and company settings, the hand-over file) is read and
// written with a kind, so that numbers, texts and booleans keep one textual
// form whatever the user's locale.
//
//   kind 255 (IniNumber)  a number, stored as decimal text with "." ("1.5", "1E+20")
//   kind 8   (IniText)    a text, stored unchanged
//   kind 11  (IniBoolean) a boolean, stored "-1" (true) or "0" (false)
//
// Any other kind is a programming error of the caller: a message, then the
// program ends. A write that fails shows a message and the program goes on
// without the value. Pass numbers as numbers: a text given as a kind-255
// value is read in the user's locale (thousands separators dropped).
#pragma once

#include <QString>
#include <QVariant>

namespace framework {

inline constexpr int IniNumber = 255;
inline constexpr int IniText = 8;
inline constexpr int IniBoolean = 11;

// The value of `key`: a double (255), a QString (8) or a bool (11, true only
// for the exact text "-1"). A missing file, section or key, or an empty value,
// gives `defaultValue` converted the same way.
QVariant api_ReadIni(int kind, const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue);

// The typed value of a text read from a settings file by the caller (empty:
// missing or empty), converted as api_ReadIni converts it.
QVariant api_IniValue(int kind, QString text, const QString &defaultValue);

// Writes one key, creating the file and the section when missing. `value` is
// a number, a text or a bool; for kind 11 also one of the words "TRUE",
// "VRAI", "VERDADERO", "FALSE", "FAUX", "FALSO" in any case, or a number
// (whose nearest whole value -1 gives true).
void api_WriteIni(int kind, const QString &file, const QString &section, const QString &key, const QVariant &value);

// api_ReadIni and api_WriteIni on the per-user preferences file.
QVariant vs_LireDat(int kind, const QString &section, const QString &key, const QString &defaultValue);
void vs_EcrireDat(int kind, const QString &section, const QString &key, const QVariant &value);

// A number typed by the user or formatted in the user's locale: when the text
// is a number in that locale (SeparateurDecimal, SeparateurMilliers), its
// value; otherwise vs_ExtraireNombre of the text.
double vs_ValeurNumerique(const QString &text);

// The number left when only the digits, "-" and SeparateurDecimal of `text`
// are kept (the separator read as "."): "Prix: 12,50 EUR" gives 12.5 under a
// "," locale. 0 when nothing numeric is left.
double vs_ExtraireNombre(const QString &text);

} // namespace framework
