// Leading-number reading, the general number form and the number tests; see
// NumberText.h.
// std::from_chars / std::to_chars never consult the C locale, which Qt sets
// from the environment when an application object is created.
#include "platform/os/NumberText.h"

#include <charconv>
#include <string>

namespace platform {

double leadingNumber(QStringView text)
{
    // Gather the candidate characters with blanks dropped, then take the
    // longest prefix that forms a number.
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n')
            continue;
        // Stopping here keeps the narrowing below exact: U+0131 cut to one byte would otherwise
        // read as the digit "1".
        if (u > 0x7f)
            break;
        s += char(u);
    }
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "-" and "." give 0.
    std::size_t mantissaDigits = i - digitsStart;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        mantissaDigits += i - fracStart;
    }
    if (mantissaDigits == 0)
        return 0.0;
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        // The exponent counts only when it has digits: for "2e+" `end` stays before the "e" and
        // the result is 2.
        if (j > expStart) {
            // from_chars knows no "d" exponent, so "1D3" is rewritten to "1e3" and gives 1000.
            s[i] = 'e';
            end = j;
        }
    }
    // from_chars refuses a leading "+".
    const std::size_t from = (s[0] == '+') ? 1 : 0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data() + from, s.data() + end, value);
    // Out of range ends here as well: "1e999" gives 0, not infinity.
    if (ec != std::errc())
        return 0.0;
    // Turns the -0.0 read from "-0" into plain 0.0.
    return value == 0.0 ? 0.0 : value;
}

QString generalNumberText(double value)
{
    // to_chars would write negative zero as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3". The longest result,
    // with sign, point and exponent, fits the buffer easily.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return QStringLiteral("0");
    QString out = QString::fromLatin1(buf, ptr - buf);
    return out.replace('e', 'E');
}

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool isNumberValue(const QVariant &value)
{
    // Only the stored type decides, so a QString holding "12" is not a number here.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isNumberText(QStringView text, QChar decimal, QChar thousands)
{
    // Only outer blanks go: by default "1 2" is refused here, while leadingNumber reads it as 12.
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    bool decimalSeen = false;
    // With "," as decimal and "." as thousands, "1.234,5" counts five digits and passes. In
    // "1,5.0" the point comes after the decimal separator, stops the loop and fails the final
    // length test.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c))
            ++digits;
        else if (c == decimal && !decimalSeen)
            decimalSeen = true;
        else if (!thousands.isNull() && c == thousands && !decimalSeen && c != decimal)
            continue;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ++j;
        const qsizetype exponentStart = j;
        while (j < t.size() && isAsciiDigit(t[j]))
            ++j;
        // Unlike leadingNumber, which falls back on the mantissa, an exponent without digits makes
        // the whole text invalid.
        if (j == exponentStart)
            return false;
        i = j;
    }
    return i == t.size();
}

} // namespace platform
