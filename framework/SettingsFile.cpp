// Typed settings files over the platform's INI engine; see SettingsFile.h.
#include "framework/SettingsFile.h"

#include "framework/StartupState.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/NumberText.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <cmath>

namespace framework {
namespace {

// Does not return, and the callers count on it: api_WriteIni would otherwise go on to store an
// empty text under the key.
[[noreturn]] void refuseKind(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
    platform::endProgram(1);
}

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit() would also accept the digits of other scripts.
    return c >= '0' && c <= '9';
}

QString numberText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    const double number = platform::isNumberValue(value) ? value.toDouble() : vs_ValeurNumerique(value.toString());
    return platform::generalNumberText(number);
}

// Tries the known words first, then a number. A bool arrives as "true" or "false" and is caught by
// the words. Among numbers, -0.7 rounds to -1 and is stored as true, while 1 and -1.5 (halves to
// even, so -2) are stored as false.
QString booleanText(const QVariant &value)
{
    const QString word = value.toString().trimmed().toUpper();
    static const QStringList trueWords = {"-1", "TRUE", "VRAI", "VERDADERO"};
    static const QStringList falseWords = {"0", "FALSE", "FAUX", "FALSO"};
    if (trueWords.contains(word))
        return QStringLiteral("-1");
    if (falseWords.contains(word))
        return QStringLiteral("0");
    // Nearest whole number, halves to even.
    return std::nearbyint(platform::leadingNumber(word)) == -1.0 ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

QVariant api_ReadIni(int kind, const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    // A missing value is turned into an empty text, so both cases take the default in
    // api_IniValue.
    return api_IniValue(kind, platform::readIniValue(file, section, key).value_or(QString()), defaultValue);
}

QVariant api_IniValue(int kind, QString text, const QString &defaultValue)
{
    // Checked ahead of the switch, whose default branch can then only mean IniText.
    if (kind != IniNumber && kind != IniText && kind != IniBoolean)
        refuseKind(QStringLiteral("Reading .ini file :Type not allowed !"));
    // The default replaces the text before conversion and obeys the same rules: for a boolean, a
    // default of "1" or "TRUE" gives false.
    if (text.isEmpty())
        text = defaultValue;
    switch (kind) {
    case IniNumber:
        return platform::leadingNumber(text);
    case IniBoolean:
        return text == QLatin1String("-1");
    default:
        return text;
    }
}

void api_WriteIni(int kind, const QString &file, const QString &section, const QString &key, const QVariant &value)
{
    QString text;
    switch (kind) {
    case IniNumber:
        text = numberText(value);
        break;
    case IniText:
        text = value.toString();
        break;
    case IniBoolean:
        text = booleanText(value);
        break;
    // An unknown kind ends the program before the file is touched.
    default:
        refuseKind(QStringLiteral("Writing .ini file :Type not allowed !"));
    }
    // The function returns nothing, so a failure reaches the user through the message but is not
    // reported to the caller.
    const int error = platform::writeIniValue(file, section, key, text);
    if (error != 0)
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("Edit ini file failed\n\nFile : %1\nSectionName : %2\nKeyName : "
                                             "%3\n\nErrorcode : %4")
                                  .arg(file, section, key, QString::number(error)),
                              platform::MsgOkOnly | platform::MsgExclamation);
}

QVariant vs_LireDat(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    // The path is read at each call and is empty until start-up sets it, so this must not be
    // called earlier.
    return api_ReadIni(kind, FichierPreferences, section, key, defaultValue);
}

void vs_EcrireDat(int kind, const QString &section, const QString &key, const QVariant &value)
{
    api_WriteIni(kind, FichierPreferences, section, key, value);
}

double vs_ValeurNumerique(const QString &text)
{
    if (!platform::isNumberText(text, SeparateurDecimal, SeparateurMilliers))
        return vs_ExtraireNombre(text);
    QString t = text;
    // Thousands separators go before the decimal one is replaced. With "." for thousands and ","
    // for decimals, "1.234,5" becomes "1234,5", then "1234.5"; in the other order the new "."
    // would be removed too, giving 12345. If both separators are the same character it is kept, as
    // the decimal one.
    if (SeparateurMilliers != SeparateurDecimal)
        t.remove(SeparateurMilliers);
    if (SeparateurDecimal != '.')
        t.replace(SeparateurDecimal, '.');
    return platform::leadingNumber(t);
}

double vs_ExtraireNombre(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        // Under a "," locale a "." is dropped like any other character, so "Ref 1.234" leaves
        // "1234". A "-" is kept wherever it stands, not only in front.
        if (c == SeparateurDecimal)
            kept += '.';
        else if (isAsciiDigit(c) || c == '-')
            kept += c;
    }
    return platform::leadingNumber(kept);
}

} // namespace framework
