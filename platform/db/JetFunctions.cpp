/*
 * Each SQL function here is a C callback that SQLite calls with the argument values and a context,
 * and the callback leaves a value or an error in that context. registerJetFunctions binds the
 * callbacks to a connection from one table, and nothing is kept between calls. Text passes through
 * QString on its way in and out, so lengths and positions count UTF-16 units. The names jet_left,
 * jet_right and jet_concat are the ones rewriteJetSql writes into statements, so both sides must
 * change together.
 */
#include "platform/db/JetFunctions.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <sqlite3.h>

#include "platform/db/JetSqlRewrite.h"

namespace platform {

namespace {

QString textArg(sqlite3_value *v)
{
    // The text is fetched before its byte count, because the conversion to UTF-8 can change the
    // count. Numbers arrive here as the text SQLite makes of them.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the buffer is a local that is gone
    // when this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    // Callers test this before they convert anything, since sqlite3_value_int64 and
    // sqlite3_value_double would turn a Null into 0 and hide it.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Mid(text, start [, length]): start from 1; past the end gives "".
void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = textArg(argv[0]);
    const sqlite3_int64 start = sqlite3_value_int64(argv[1]);
    // Without a third argument the whole length serves as the count; mid() stops at the end of the
    // text, so too large a count does no harm.
    const sqlite3_int64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (start < 1 || length < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    // Mid('Hello', 2, 3) takes 3 characters from index 1 and gives 'ell'; a start of 6 lies past
    // the 5 characters and gives an empty text, not Null.
    resultText(ctx, start > s.size() ? QString() : s.mid(qsizetype(start - 1), qsizetype(length)));
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    // Refused here because QString::left would return the whole text for a negative count.
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    resultText(ctx, textArg(argv[0]).left(qsizetype(n)));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    resultText(ctx, textArg(argv[0]).right(qsizetype(n)));
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, textArg(argv[0]).size());
}

void fnUCase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // QString changes the case of letters beyond ASCII too, which SQLite's built-in upper() does
    // not do by default.
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLCase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// Nz(value [, instead]): the value, or `instead` ("" without it) for Null.
void fnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The value is handed on with its own type, so a number stays a number.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Val(text): the number the text begins with (blanks ignored), 0 for none.
void fnVal(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    // Numbers go back unchanged, so an integer is not turned into a floating-point value; the scan
    // below is for text.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const QString s = textArg(argv[0]);
    QString digits;
    // Each flag lets its sign appear once, and a dot is refused after the exponent. "1 2.5.3"
    // collects "12.5" and stops at the second dot; "12-3" stops at the minus, which is accepted
    // only at the start or right after the "e".
    bool dot = false, exponent = false;
    for (const QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.isDigit()) {
            digits += c;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                   (digits.isEmpty() || digits.back().toLower() == QLatin1Char('e'))) {
            digits += c;
        } else if (c == QLatin1Char('.') && !dot && !exponent) {
            dot = true;
            digits += c;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !exponent && !digits.isEmpty()) {
            exponent = true;
            digits += c;
        } else {
            break;
        }
    }
    // Trim what a partial number leaves dangling ("12e", "-").
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != QLatin1Char('.'))
        digits.chop(1);
    bool ok = false;
    // A trailing dot was kept because "12." still parses as 12. An empty text or a lone "." fails
    // to parse and gives 0.
    const double d = digits.toDouble(&ok);
    sqlite3_result_double(ctx, ok ? d : 0.0);
}

void fnInt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The numeric type also recognises text that looks like an integer. Integers skip the double
    // below, which holds them exactly only up to 2^53.
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    // Rounds toward minus infinity, so -2.5 gives -3, where Fix gives -2.
    sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}

void fnFix(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, std::trunc(sqlite3_value_double(argv[0])));
}

// CLng and CInt: half to even, refused outside the type's range.
template <sqlite3_int64 Min, sqlite3_int64 Max>
void fnRoundToInteger(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double d = std::nearbyint(sqlite3_value_double(argv[0])); // default mode: to nearest even
    // The range is tested after rounding: for CInt 32767.4 becomes 32767 and passes, 32767.5
    // becomes 32768 and overflows. It must come before the cast, which is undefined for a double
    // that the integer cannot hold.
    if (!(d >= double(Min) && d <= double(Max)))
        return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, sqlite3_int64(d));
}

void fnCDbl(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
}

void fnCStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]));
}

// jet_concat(a, b, ...): Jet's "&", where a Null operand is an empty text;
// Null only when every operand is.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString text;
    // Tells "every operand was Null" from "the operands were empty texts": ('a', Null, 'b') gives
    // 'ab', ('', Null) gives '', and (Null, Null) gives Null.
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        text += textArg(argv[i]);
        any = true;
    }
    if (!any)
        return sqlite3_result_null(ctx);
    resultText(ctx, text);
}

void fnNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, jetDateText(QDateTime::currentDateTime()));
}

void fnDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The midnight time makes jetDateText leave the time out, so the result is a plain date such
    // as 2024-03-05.
    resultText(ctx, jetDateText(QDateTime(QDate::currentDate(), QTime(0, 0))));
}

// One row per name and argument count; an args of -1 accepts any number of arguments.
struct Def {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

} // namespace

bool registerJetFunctions(sqlite3 *db)
{
    static const Def defs[] = {
        {"Mid", 2, fnMid, true},
        {"Mid", 3, fnMid, true},
        {"jet_left", 2, fnLeft, true},
        {"jet_right", 2, fnRight, true},
        {"Len", 1, fnLen, true},
        {"UCase", 1, fnUCase, true},
        {"LCase", 1, fnLCase, true},
        {"Nz", 1, fnNz, true},
        {"Nz", 2, fnNz, true},
        {"Val", 1, fnVal, true},
        {"Int", 1, fnInt, true},
        {"Fix", 1, fnFix, true},
        {"CLng", 1, fnRoundToInteger<-2147483648LL, 2147483647LL>, true},
        {"CInt", 1, fnRoundToInteger<-32768, 32767>, true},
        {"CDbl", 1, fnCDbl, true},
        {"CStr", 1, fnCStr, true},
        {"jet_concat", -1, fnConcat, true},
        {"Now", 0, fnNow, false},
        {"Date", 0, fnDate, false}, // local date; SQLite's own date() gives UTC
    };
    bool ok = true;
    for (const Def &d : defs) {
        // SQLite may compute a deterministic function once and reuse the result for equal
        // arguments, so the clock functions must not carry the flag.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The call stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, one refusal would skip all the later functions.
        ok = sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr) ==
                 SQLITE_OK &&
             ok;
    }
    return ok;
}

} // namespace platform
