/*
 * Turns SQL written for Jet into SQL that SQLite accepts, and converts dates to and from the text
 * form used there. The rewrite is one pass from left to right without a parser: at each position
 * it recognises a literal, a bracketed name, an operator or a word, then copies or replaces it and
 * moves past it. String literals are measured by one shared helper, so that neither the rewrite
 * nor the character removal mistakes their contents for SQL. Date literals between # signs go
 * through the same formatter that callers use for values, so both give the same text.
 */
#include "platform/JetSqlRewrite.h"

#include <QRegularExpression>
#include <optional>

namespace platform {

namespace {

// Accented letters count as letters, so a name such as Référence is read as one word.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the literal that opens at `i` (quote char at sql[i]);
// a doubled quote inside is part of the text. An unterminated literal runs
// to the end.
qsizetype literalEnd(const QString &sql, qsizetype i)
{
    const QChar quote = sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                // Steps over the second quote of the pair. Without this, 'it''s' would be taken to
                // end after it.
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return sql.size();
}

// "#m/d/yyyy[ h:n[:s]]#" (or "#yyyy-m-d ...#") at i: the ISO literal and the
// index past it, or nothing when the text there is not a date literal.
std::optional<std::pair<QString, qsizetype>> dateLiteral(const QString &sql, qsizetype i)
{
    const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
    // A closing # more than 40 characters away is taken to belong to something else, so the text
    // between is not swallowed as a date.
    if (close < 0 || close - i > 40)
        return std::nullopt;
    static const QRegularExpression us(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QString body = sql.mid(i + 1, close - i - 1);
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = us.match(body);
    if (match.hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
        // Two-digit years below 30 fall in the 2000s: 29 gives 2029 and 30 gives 1930.
        if (match.captured(3).size() <= 2)
            y += y < 30 ? 2000 : 1900; // the engine's two-digit year window
    } else {
        match = iso.match(body);
        if (!match.hasMatch())
            return std::nullopt;
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    }
    const QDate date(y, m, d);
    // Both patterns number the time groups 4 to 6, so this serves either. A missing group converts
    // to 0, so a literal without a time means midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // For example, #3/5/24 14:30# becomes '2024-03-05 14:30:00', and #3/5/24# becomes
    // '2024-03-05'.
    return std::make_pair(QLatin1Char('\'') + jetDateText(QDateTime(date, time)) + QLatin1Char('\''), close + 1);
}

qsizetype skipSpaces(const QString &sql, qsizetype i)
{
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i;
}

} // namespace

// Each branch moves i forward by at least one character, which is what ends the loop. For example,
// SELECT "a" & b becomes SELECT 'a' || b.
QString rewriteJetSql(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype end = literalEnd(sql, i);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('"')) {
            // A Jet string literal: same text between single quotes.
            const qsizetype end = literalEnd(sql, i);
            // An unterminated literal has no closing quote to leave out. The length test keeps a
            // lone opening quote at the very end from being counted as its own closing one.
            const qsizetype innerEnd = (end > i + 1 && sql[end - 1] == QLatin1Char('"')) ? end - 1 : end;
            QString text = sql.mid(i + 1, innerEnd - i - 1);
            // The doubling changes sides: "say ""it's""" becomes 'say "it''s"'.
            text.replace(QLatin1String("\"\""), QLatin1String("\""));
            text.replace(QLatin1Char('\''), QLatin1String("''"));
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
            i = end;
        } else if (c == QLatin1Char('[')) {
            // Bracketed names are copied whole, so [A&B] or [True] keeps its text. Without a
            // closing bracket the rest of the statement is copied.
            qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            end = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('#')) {
            if (auto lit = dateLiteral(sql, i)) {
                out += lit->first;
                i = lit->second;
            } else {
                // Only the # itself is copied; the text after it is still scanned and rewritten as
                // usual.
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char('&')) {
            // Jet joins texts with &, which on SQLite is the bitwise AND.
            out += QLatin1String("||");
            ++i;
        } else if (isIdentStart(c) && (i == 0 || !isIdentChar(sql[i - 1]))) {
            // Letters directly after a digit do not get here, so the e of 1e5 is copied as a plain
            // character.
            qsizetype end = i;
            while (end < sql.size() && isIdentChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i);
            // After a dot the word is a column name, so t.True must not become a number.
            const bool qualified = i > 0 && sql[i - 1] == QLatin1Char('.');
            const qsizetype next = skipSpaces(sql, end);
            const bool call = next < sql.size() && sql[next] == QLatin1Char('(');
            if (!qualified && word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                // Jet's True is -1, not 1, so comparisons with stored values depend on this
                // number.
                out += QLatin1String("-1");
            } else if (!qualified && word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("0");
            } else if (call && (word.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0 ||
                                word.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)) {
                // The parenthesis tells the function from the join keyword: Left(x, 2) becomes
                // jet_left(x, 2), while LEFT JOIN stays. SQLite has no such function built in, so
                // the connection that runs the statement has to provide jet_left and jet_right.
                out += QLatin1String("jet_") + word.toLower();
            } else if (word.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0 && next < sql.size() &&
                       sql[next] == QLatin1Char('*')) {
                // "DELETE * FROM t": the star names no column on SQLite.
                out += word;
                // Resumes after the star, so DELETE * FROM t comes out as DELETE FROM t.
                end = next + 1;
            } else {
                out += word;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Drops each character found in chars, except within quoted literals. With chars "[]", [a] = '[b]'
// becomes a = '[b]'.
QString removeOutsideLiterals(const QString &sql, const QString &chars)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = literalEnd(sql, i);
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (!chars.contains(c))
            out += c;
        ++i;
    }
    return out;
}

// Midnight is written as a date alone, so a value at exactly 00:00 looks the same as one without a
// time. Milliseconds are dropped, and an invalid value gives a null string.
QString jetDateText(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    if (value.time() == QTime(0, 0))
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Reads what jetDateText writes, and also a T separator, a time without seconds, and fractions of
// a second, which are ignored. A date alone means midnight. Other text, or an impossible date such
// as 2023-02-30, gives an invalid QDateTime.
QDateTime parseJetDateText(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace platform
