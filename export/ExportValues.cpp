// Value conversions of the export files; see ExportValues.h.
// std::to_chars never consults the C locale (which Qt sets from the
// environment), so the only separator in the output is the one chosen here.
#include "export/ExportValues.h"

#include "export/Exportation.h"
#include "framework/StartupState.h"
#include "platform/os/NumberText.h"

#include <charconv>
#include <cmath>

namespace projectexport {

namespace {

// A decimal number as its digits: the whole part and the fraction, both
// without sign.
struct Decimal {
    // True only for a finite value below zero; formatDecimal still leaves the sign out when
    // rounding has turned every digit into 0.
    bool negative = false;
    QString whole;
    QString fraction;
};

// The value's digits with `precision` significant digits.
Decimal decimalOf(double value, int precision)
{
    Decimal d;
    // NaN and the infinities take the same way out as 0: no sign and no fraction, so formatDecimal
    // writes them as plain zeros, "0.00" with two decimals.
    if (!std::isfinite(value) || value == 0.0) {
        d.whole = QStringLiteral("0");
        return d;
    }
    d.negative = value < 0;
    char buf[64];
    // The scientific form has one digit before the point, so `precision` - 1 digits after it give
    // `precision` significant digits: 1.005 with 15 becomes 1.00500000000000e+00. The binary tail
    // is dropped here, before formatDecimal looks at any digit.
    const auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    if (ec != std::errc()) {
        d.whole = QStringLiteral("0");
        return d;
    }
    const std::string text(buf, ptr);
    const std::size_t e = text.find('e');
    QString digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += QChar::fromLatin1(text[i]);
    // 0.05 has exponent -2, so point is -1 and one zero goes before the digits in the fraction.
    // 1234.5 has exponent 3, so the first 4 digits are the whole part. For 1e20 point is 21, and
    // the 15 digits are filled up with 6 zeros.
    const int point = std::stoi(text.substr(e + 1)) + 1; // digits before the decimal point
    if (point <= 0) {
        d.whole = QStringLiteral("0");
        d.fraction = QString(-point, '0') + digits;
    } else if (point >= digits.size()) {
        d.whole = digits + QString(point - digits.size(), '0');
    } else {
        d.whole = digits.left(point);
        d.fraction = digits.mid(point);
    }
    return d;
}

// Rounds half away from zero to `decimals` decimals and writes the number
// with the locale's decimal separator.
QString formatDecimal(Decimal d, int decimals)
{
    if (d.fraction.size() > decimals) {
        // The first dropped digit decides alone: 1.005 to two decimals drops a '5' and goes up,
        // 1.0049 drops a '4' and stays.
        const bool up = d.fraction.at(decimals) >= '5';
        d.fraction.truncate(decimals);
        if (up) {
            // The carry runs over whole part and fraction as one string: 9.96 to one decimal gives
            // "99", which turns into "00" and gets a '1' in front, "100". Cutting off the last
            // `decimals` digits again leaves "10" and "0".
            QString all = d.whole + d.fraction;
            int i = all.size() - 1;
            for (; i >= 0 && all.at(i) == '9'; --i)
                all[i] = '0';
            if (i < 0)
                all.prepend('1');
            else
                all[i] = QChar(all.at(i).unicode() + 1);
            d.whole = all.left(all.size() - decimals);
            d.fraction = all.right(decimals);
        }
    }
    // The fraction has at most `decimals` digits by now, so the count of zeros to add is never
    // negative.
    d.fraction += QString(decimals - d.fraction.size(), '0');
    while (d.whole.size() > 1 && d.whole.at(0) == '0')
        d.whole.remove(0, 1);
    // A result that rounds to nothing carries no minus: -0.004 with two decimals is "0.00".
    const bool zero = d.whole == QLatin1String("0") && d.fraction.count('0') == d.fraction.size();
    QString out = (d.negative && !zero) ? QStringLiteral("-") : QString();
    out += d.whole;
    if (decimals > 0)
        out += framework::SeparateurDecimal + d.fraction;
    return out;
}

QString withLocaleSeparator(QString text)
{
    if (framework::SeparateurDecimal != '.')
        text.replace('.', framework::SeparateurDecimal);
    return text;
}

} // namespace

QString ex_TexteSingle(float value)
{
    // Negative zero equals 0.0f too, so it leaves here as "0" and not as "-0".
    if (value == 0.0f || !std::isfinite(value))
        return QStringLiteral("0");
    char buf[64];
    // The general form drops trailing zeros and changes to an exponent when 7 digits cannot hold
    // the whole part: 0.21 stays "0.21", while 12345678 becomes "1.234568e+07", written below with
    // a capital E.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc())
        return QStringLiteral("0");
    return withLocaleSeparator(QString::fromLatin1(buf, ptr - buf).replace('e', 'E'));
}

QString ex_TexteValeur(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Float:
        return ex_TexteSingle(value.toFloat());
    case QMetaType::Double:
        return withLocaleSeparator(platform::generalNumberText(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

QString ex_Format(double value, int decimals)
{
    return formatDecimal(decimalOf(value, 15), decimals);
}

QString ex_FormatSingle(float value, int decimals)
{
    return formatDecimal(decimalOf(value, 7), decimals);
}

QVariant ex_Abs(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return value;
    // The type of the result counts, since ex_TexteValeur chooses the text by it: a float stays a
    // float and keeps its 7 digits, a text becomes a double, and a flag becomes an int.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Float:
        return std::fabs(value.toFloat());
    case QMetaType::Double:
        return std::fabs(value.toDouble());
    case QMetaType::QString:
        return std::fabs(platform::leadingNumber(value.toString()));
    default:
        return qAbs(value.toLongLong());
    }
}

HeuresMinutes ex_HeuresMinutes(float secondes)
{
    HeuresMinutes hm;
    // nearbyint follows the default rounding mode: halves to even.
    const qint64 arrondi = qint64(std::nearbyint(double(secondes)));
    hm.heures = qint32(arrondi / 3600);
    // The minutes come from the unrounded seconds. 5430 s leaves 1830 s after one hour, 30.5
    // minutes, so 31. 3599.4 s rounds to 3599 and gives 0 hours, but its 59.99 minutes round to
    // 60, hence the carry below to 1 h 0.
    hm.minutes = qint32(std::floor((double(secondes) - double(hm.heures) * 3600.0) / 60.0 + 0.5));
    if (hm.minutes == 60) {
        hm.heures += 1;
        hm.minutes = 0;
    }
    return hm;
}

float ex_FacteurUniteMO(float reglage)
{
    // Only the test looks at the whole part: 0.5 gives 1, but 60.5 is returned with its fraction.
    return std::trunc(reglage) == 0.0f ? 1.0f : reglage;
}

QString ex_CodePFVide()
{
    return QString(50, ' ');
}

bool ex_PlacerCodePF(QString &code, const QString &nom, const QString &valeur)
{
    if (nom.size() < 7 || nom.left(6).toUpper() != QLatin1String("CODEPF"))
        return false;
    const double lu = std::nearbyint(platform::leadingNumber(nom.mid(6)));
    // The range is tested on the double, before the conversion to int, which a huge number in the
    // name would overflow.
    if (lu < 1 || lu > code.size())
        return true;
    const int position = int(lu) - 1;
    const QString texte = valeur.trimmed();
    // As many characters are replaced as are put in, so `code` keeps its length: "ABCDE" at
    // position 48 of 50 writes "ABC" over the last three. An empty value replaces nothing.
    const int longueur = qMin(int(texte.size()), int(code.size()) - position);
    code.replace(position, longueur, texte.left(longueur));
    return true;
}

QString ex_TypeStructure(int typeStructure)
{
    switch (typeStructure) {
    case 1:
        return QStringLiteral("Dormant");
    case 2:
        return QStringLiteral("Ouvrant");
    case 3:
        return QStringLiteral("Intermediaire");
    case 7:
    case 8:
    case 16:
        return QStringLiteral("Remplissage");
    case 9:
        return QStringLiteral("Habillage");
    case 11:
    case 12:
        return QStringLiteral("Finition");
    case 14:
        return QStringLiteral("Volet");
    case 17:
    case 18:
        return QStringLiteral("PetitsBois");
    case 254:
    case 255:
        return QStringLiteral("ArticlesSupplementaires");
    default:
        return QString();
    }
}

QString ex_NommerRepere(int idElevation, const QVariant &nom)
{
    const bool projet = idElevation == RepereProjet;
    // The project's own rows ignore `nom` and take IdDossier and NomProjetExport, which
    // TraiterExportation sets before it writes any element.
    QString texte = projet ? QStringLiteral("dossier ") + QString::number(IdDossier)
                           : QStringLiteral("repère ") + QString::number(idElevation);
    const QString n = (projet ? QVariant(NomProjetExport) : nom).toString().trimmed();
    if (!n.isEmpty())
        texte += QStringLiteral(" « ") + n + QStringLiteral(" »");
    return texte;
}

} // namespace projectexport
