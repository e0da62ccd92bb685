/*
 * Translates a statement from the desktop dialect into SQLite's in two passes, and converts dates
 * to and from the text form used in those statements. The first pass cuts the statement into
 * tokens and turns chains of "&" into jet_concat calls, recursing into parentheses; the second
 * walks the result character by character and replaces string and date literals, True and False,
 * Left and Right calls and the star of DELETE. The first pass must keep literals and names exactly
 * as written, because the second still has to read them. Both step over quoted texts and bracketed
 * names as units, so their contents are not taken for SQL.
 */
#include "platform/db/JetSqlRewrite.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace platform {

namespace {

bool isIdentStart(QChar c)
{
    // Digits are left out here but allowed in isIdentChar, which is how a word such as A1 is told
    // from a number such as 12.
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
            // For 'it''s' the quotes at 3 and 4 are skipped as a pair and the one at 6 closes, so
            // 7 is returned. The bound check covers a quote that is the last character.
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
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
    // The distance limit keeps two unrelated "#" signs far apart from being tried as one literal.
    if (close < 0 || close - i > 40)
        return std::nullopt;
    // Both patterns keep hour, minute and second in groups 4 to 6, so the time is read the same
    // way whichever of them matched.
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
        // Decided by the number of digits, not the value: 29 becomes 2029 and 30 becomes 1930,
        // while 0029 stays the year 29.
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
    // Groups that did not take part are empty and convert to 0, so a literal without a time means
    // midnight. #3/5/2024# gives '2024-03-05', and #3/5/2024 14:30# gives '2024-03-05 14:30:00'.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The patterns check only the shape; a month of 13 is caught here, and the caller then copies
    // the "#" as ordinary text.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return std::make_pair(QLatin1Char('\'') + jetDateText(QDateTime(date, time)) + QLatin1Char('\''), close + 1);
}

qsizetype skipSpaces(const QString &sql, qsizetype i)
{
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i;
}

// --- text concatenation -------------------------------------------------------
//
// Jet's "&" takes a Null operand as an empty text (only Null & Null is Null),
// where SQLite's "||" gives Null as soon as one operand is. So every chain
// "a & b & c" becomes jet_concat(a, b, c). The operands are found as Jet
// reads them: "&" binds more loosely than arithmetic and more tightly than
// comparisons, so an operand runs, at its own parenthesis depth, up to a
// comparison, a comma or a keyword such as AND, WHERE or AS.

struct Token {
    // Other covers literals, bracketed names, numbers and arithmetic signs, none of which ends an
    // operand of "&".
    enum Kind { Space, Word, Open, Close, Amp, Boundary, Other } kind;
    QString text;
};

// Loses nothing: the token texts joined in order give the input back, spaces included. Each round
// takes at least one character, so the loop ends on any input.
QList<Token> tokenize(const QString &sql)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        Token::Kind kind = Token::Other;
        if (c.isSpace()) {
            while (end < sql.size() && sql[end].isSpace())
                ++end;
            kind = Token::Space;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal, like a bracketed name below, becomes a single token, so an "&", comma or
            // parenthesis inside it cannot split an operand.
            end = literalEnd(sql, i);
        } else if (c == QLatin1Char('[')) {
            end = sql.indexOf(QLatin1Char(']'), i);
            end = end < 0 ? sql.size() : end + 1;
        } else if (isIdentChar(c)) {
            while (end < sql.size() && isIdentChar(sql[end]))
                ++end;
            kind = isIdentStart(c) ? Token::Word : Token::Other;
        } else if (c == QLatin1Char('(')) {
            kind = Token::Open;
        } else if (c == QLatin1Char(')')) {
            kind = Token::Close;
        } else if (c == QLatin1Char('&')) {
            kind = Token::Amp;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('<') ||
                   c == QLatin1Char('>')) {
            // "<=" yields two boundaries in a row; the empty sequence between them adds nothing to
            // the output. Signs such as "+" stay Other, so a + 1 & b becomes jet_concat(a + 1, b).
            kind = Token::Boundary;
        }
        out.append(Token{kind, sql.mid(i, end - i)});
        i = end;
    }
    return out;
}

// A keyword that ends an operand of "&" (a function of the same name, such as
// Left(, does not).
bool endsOperand(const QList<Token> &tokens, qsizetype i)
{
    if (tokens[i].kind == Token::Boundary)
        return true;
    if (tokens[i].kind != Token::Word)
        return false;
    static const QStringList keywords = {
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),   QStringLiteral("WHERE"),   QStringLiteral("AND"),
        QStringLiteral("OR"),       QStringLiteral("NOT"),    QStringLiteral("XOR"),     QStringLiteral("AS"),
        QStringLiteral("ON"),       QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"), QStringLiteral("IS"),
        QStringLiteral("IN"),       QStringLiteral("SET"),    QStringLiteral("VALUES"),  QStringLiteral("ORDER"),
        QStringLiteral("GROUP"),    QStringLiteral("BY"),     QStringLiteral("HAVING"),  QStringLiteral("CASE"),
        QStringLiteral("WHEN"),     QStringLiteral("THEN"),   QStringLiteral("ELSE"),    QStringLiteral("END"),
        QStringLiteral("UNION"),    QStringLiteral("ALL"),    QStringLiteral("INTO"),    QStringLiteral("JOIN"),
        QStringLiteral("INNER"),    QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),   QStringLiteral("OUTER"),
        QStringLiteral("DISTINCT"), QStringLiteral("TOP"),    QStringLiteral("ASC"),     QStringLiteral("DESC"),
        QStringLiteral("UPDATE"),   QStringLiteral("DELETE"), QStringLiteral("INSERT"),
    };
    if (!keywords.contains(tokens[i].text, Qt::CaseInsensitive))
        return false;
    qsizetype next = i + 1;
    while (next < tokens.size() && tokens[next].kind == Token::Space)
        ++next;
    return next >= tokens.size() || tokens[next].kind != Token::Open;
}

// Declared ahead because the three functions call each other in a circle: concatenations uses
// operandSequence, that uses withGroups, and withGroups comes back here for the inside of each
// parenthesis.
QString concatenations(const QList<Token> &tokens, qsizetype begin, qsizetype end);

// Tokens [begin, end) at one depth, each parenthesised group rewritten inside.
QString withGroups(const QList<Token> &tokens, qsizetype begin, qsizetype end)
{
    QString out;
    for (qsizetype i = begin; i < end; ++i) {
        if (tokens[i].kind != Token::Open) {
            out += tokens[i].text;
            continue;
        }
        // Looks for the matching parenthesis. If there is none, close ends up equal to end, the
        // rest counts as the group's inside, and no parenthesis is added.
        qsizetype close = i + 1;
        for (int depth = 1; close < end; ++close) {
            depth += tokens[close].kind == Token::Open ? 1 : tokens[close].kind == Token::Close ? -1 : 0;
            if (depth == 0)
                break;
        }
        out += tokens[i].text + concatenations(tokens, i + 1, close);
        if (close < end)
            out += tokens[close].text;
        // Continues after the group, whose inside is already written. (a & b) & c comes out as
        // jet_concat((jet_concat(a, b)), c).
        i = close;
    }
    return out;
}

// One operand sequence (no boundary at its depth): "a & b" -> jet_concat(a, b).
QString operandSequence(const QList<Token> &tokens, qsizetype begin, qsizetype end)
{
    QList<std::pair<qsizetype, qsizetype>> operands;
    qsizetype start = begin;
    int depth = 0;
    for (qsizetype i = begin; i < end; ++i) {
        depth += tokens[i].kind == Token::Open ? 1 : tokens[i].kind == Token::Close ? -1 : 0;
        // Only an "&" outside all parentheses splits this sequence; deeper ones belong to their
        // own group and are handled when withGroups reaches it.
        if (depth == 0 && tokens[i].kind == Token::Amp) {
            operands.append({start, i});
            start = i + 1;
        }
    }
    // Without a split, groups may still hold chains: Len(a & b) becomes Len(jet_concat(a, b)).
    if (operands.isEmpty())
        return withGroups(tokens, begin, end);
    // The last operand has no "&" after it, so the loop did not record it.
    operands.append({start, end});
    QStringList texts;
    for (auto [b, e] : operands) {
        while (b < e && tokens[b].kind == Token::Space)
            ++b;
        while (e > b && tokens[e - 1].kind == Token::Space)
            --e;
        if (b == e) // "& x" with nothing before: left as it is
            return withGroups(tokens, begin, end);
        texts << withGroups(tokens, b, e);
    }
    // The outer blanks are measured so they can be put back around the call; without them the call
    // would run into the neighbouring keywords.
    qsizetype lead = begin, trail = end;
    while (lead < end && tokens[lead].kind == Token::Space)
        ++lead;
    while (trail > lead && tokens[trail - 1].kind == Token::Space)
        --trail;
    return withGroups(tokens, begin, lead) + QLatin1String("jet_concat(") + texts.join(QLatin1String(", ")) +
           QLatin1Char(')') + withGroups(tokens, trail, end);
}

// Tokens [begin, end) at one depth, cut at the boundaries of "&" operands.
QString concatenations(const QList<Token> &tokens, qsizetype begin, qsizetype end)
{
    QString out;
    qsizetype start = begin;
    int depth = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (tokens[i].kind == Token::Open) {
            ++depth;
        } else if (tokens[i].kind == Token::Close && depth > 0) {
            // Only a parenthesis opened in this range lowers the depth. A stray ")" falls through
            // to the next branch and acts as a boundary, which keeps the depth from going
            // negative.
            --depth;
        } else if (depth == 0 && (tokens[i].kind == Token::Close || endsOperand(tokens, i))) {
            // The boundary itself is copied between the rewritten pieces. In SELECT a & b AS x,
            // the cut at SELECT and the cut at AS leave " a & b ", which becomes " jet_concat(a,
            // b) ".
            out += operandSequence(tokens, start, i) + tokens[i].text;
            start = i + 1;
        }
    }
    return out + operandSequence(tokens, start, end);
}

QString concatenationsToCalls(const QString &sql)
{
    // A shortcut for statements without the sign, which come back unchanged and are not tokenized.
    if (!sql.contains(QLatin1Char('&')))
        return sql;
    const QList<Token> tokens = tokenize(sql);
    return concatenations(tokens, 0, tokens.size());
}

} // namespace

QString rewriteJetSql(const QString &jetSql)
{
    // Must come first: the loop below turns any "&" it meets into "||", which has the other
    // treatment of Null.
    const QString sql = concatenationsToCalls(jetSql);
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // Already in SQLite's form, and copied whole so that a "#" or the word True inside the
            // text survives.
            const qsizetype end = literalEnd(sql, i);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('"')) {
            // A Jet string literal: same text between single quotes.
            const qsizetype end = literalEnd(sql, i);
            // An unterminated literal has no closing quote to cut off. The first test keeps a lone
            // quote at the very end of the statement from being taken for its own closing quote.
            const qsizetype innerEnd = (end > i + 1 && sql[end - 1] == QLatin1Char('"')) ? end - 1 : end;
            // The doubling is undone for the old quote and applied for the new one: "O'Brien"
            // becomes 'O''Brien', and "say ""hi""" becomes 'say "hi"'. Left in double quotes,
            // SQLite would first read the text as a column name.
            QString text = sql.mid(i + 1, innerEnd - i - 1);
            text.replace(QLatin1String("\"\""), QLatin1String("\""));
            text.replace(QLatin1Char('\''), QLatin1String("''"));
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
            i = end;
        } else if (c == QLatin1Char('[')) {
            qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            end = end < 0 ? sql.size() : end + 1;
            // SQLite accepts bracketed names as they are, so a column called [True] or [Left]
            // keeps its name.
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('#')) {
            if (auto lit = dateLiteral(sql, i)) {
                out += lit->first;
                i = lit->second;
            } else {
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char('&')) {
            // The signs that get here are those operandSequence left alone because an operand
            // beside them was empty.
            out += QLatin1String("||");
            ++i;
        } else if (isIdentStart(c) && (i == 0 || !isIdentChar(sql[i - 1]))) {
            // The look back keeps letters inside a number from starting a word, such as the E of
            // 1E5.
            qsizetype end = i;
            while (end < sql.size() && isIdentChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i);
            // After a dot the word is a column of some table, so t.True must not become a number.
            const bool qualified = i > 0 && sql[i - 1] == QLatin1Char('.');
            // Blanks are allowed before the parenthesis, so "Left (x, 2)" counts as a call too.
            const qsizetype next = skipSpaces(sql, end);
            const bool call = next < sql.size() && sql[next] == QLatin1Char('(');
            if (!qualified && word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                // The desktop engine's True is -1, while SQLite's own TRUE is 1 and would not
                // equal a stored -1.
                out += QLatin1String("-1");
            } else if (!qualified && word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("0");
            } else if (call && (word.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0 ||
                                word.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)) {
                // LEFT and RIGHT are join keywords in SQLite, hence the prefix. LEFT JOIN has no
                // parenthesis after the word and stays as it is.
                out += QLatin1String("jet_") + word.toLower();
            } else if (word.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0 && next < sql.size() &&
                       sql[next] == QLatin1Char('*')) {
                // "DELETE * FROM t": the star names no column on SQLite.
                out += word;
                // Moves past the star, so it and the blanks before it are dropped: "DELETE * FROM
                // t" becomes "DELETE FROM t".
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

// With "[]" as the characters, [a] = '[x]' becomes a = '[x]': the quoted part is copied whole, and
// elsewhere each listed character is dropped.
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

QString jetDateText(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // Midnight is written as the date alone, so it cannot be told from a value without a time.
    // Year first and fixed widths make the texts sort in time order, with the bare date before the
    // later times of that day.
    if (value.time() == QTime(0, 0))
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseJetDateText(const QString &text)
{
    // Accepts both forms jetDateText writes, and also a "T" between date and time, missing seconds
    // and a fraction, which is dropped: 2024-03-05T14:30:15.250 gives 14:30:15.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern lets 2024-02-30 through; this test turns it into an invalid QDateTime, the same
    // answer as for text that does not match.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace platform
