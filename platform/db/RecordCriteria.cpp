/*
 * Parses a textual filter condition into a tree of nodes and evaluates that tree against rows in
 * memory. The lexer hands tokens one at a time to a recursive-descent parser, which resolves field
 * names to indexes while it builds the tree; matching later asks the caller's row function for
 * values by those indexes. Evaluation is three-valued, so a condition on Null is neither true nor
 * false, and only a definite true matches. The value comparison used by the tree also stands on
 * its own, next to a key function that maps values it finds equal, dates apart, to the same
 * string.
 */
#include "platform/db/RecordCriteria.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "platform/db/JetSqlRewrite.h"
#include "platform/os/NumberText.h"

namespace platform {

// One step of the parsed condition. A node is filled as a local value and becomes const once
// shared, so evaluation can't alter the tree.
struct RecordCriteria::Node {
    enum Kind { Or, And, Not, Compare, Like, IsNull, In, Between, Field, Constant };
    Kind kind = Constant;
    QString op;           // Compare: "=", "<>", "<", ">", "<=", ">="
    bool negated = false; // NOT LIKE, IS NOT NULL, NOT IN, NOT BETWEEN
    int field = -1;       // Field
    QVariant value;       // Constant
    // The order carries the meaning: Compare holds left and right; Like holds the value, then the
    // pattern; In holds the value, then the list items; Between holds the value, the low bound and
    // the high bound.
    QList<std::shared_ptr<const Node>> children;
    QRegularExpression pattern; // Like, when its pattern is a constant
};

namespace {

using NodePtr = std::shared_ptr<const RecordCriteria::Node>;
using Node = RecordCriteria::Node;

// Integral pairs are compared as 64-bit integers instead of doubles, which can't hold every whole
// number above 2^53.
bool isIntegral(const QVariant &v)
{
    return isNumberValue(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// True counts as -1, not 1, which agrees with the constant the parser makes for the word True.
qlonglong integralOf(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong();
}

double doubleOf(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
}

// Reads a whole text as a number, blanks around it allowed: " 12.50 " gives 12.5, while "12a" and
// a blank text give nothing.
std::optional<double> numberInText(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok); // QString::toDouble is locale-free
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return d;
}

// Brings a date, a serial number or a text to one type so that they can be compared. The result is
// invalid when a text can't be read as a date, and callers have to test for that.
QDateTime dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (isNumberValue(v)) { // the engine's serial date: days since 30 December 1899
        const double serial = doubleOf(v);
        // Rounding to whole milliseconds absorbs the binary error of the day fraction: 2.25
        // becomes 194400000 ms, two days and six hours after the base date.
        const qint64 ms = qint64(std::llround(serial * 86400000.0));
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
    }
    const QString text = v.toString();
    QDateTime d = parseJetDateText(text);
    if (!d.isValid()) {
        // Only tried when the first reading fails. The month comes first, so "3/4/2024" is 4
        // March; an impossible day such as 2/30/2024 leaves the date invalid.
        static const QRegularExpression us(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
        const auto m = us.match(text);
        if (m.hasMatch())
            d = QDateTime(QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()), QTime(0, 0));
    }
    return d;
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// ---- tokenizer ----

struct Token {
    enum Type { End, Name, Number, Text, Date, Op, LParen, RParen, Comma };
    Type type = End;
    QString text;
    QVariant value;
};

// Cuts the condition into tokens on demand, keeping only a position in the caller's text.
class Lexer
{
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    // Returns nothing on an error, and a token of type End once the text is used up; asking again
    // at the end gives End again. The caller must therefore tell a missing token from an End
    // token.
    std::optional<Token> next(QString *error)
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            qsizetype j = m_i + 1;
            for (;; ++j) {
                if (j >= m_s.size())
                    return fail(error, QStringLiteral("Unterminated text in criteria"));
                if (m_s[j] == c) {
                    // A doubled quote stands for one quote inside the text, so 'it''s' yields
                    // it's. The other kind of quote needs no doubling.
                    if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                        text += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += m_s[j];
            }
            m_i = j + 1;
            t.type = Token::Text;
            t.value = text;
            return t;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype close = m_s.indexOf(QLatin1Char('#'), m_i + 1);
            if (close < 0)
                return fail(error, QStringLiteral("Unterminated date in criteria"));
            // The literal goes through the SQL rewriter with its # marks, and a successful rewrite
            // comes back in single quotes. The quotes are cut off before parsing, and the test
            // below rejects a result that wasn't rewritten.
            const QString lit = rewriteJetSql(m_s.mid(m_i, close - m_i + 1));
            const QDateTime d = parseJetDateText(lit.mid(1, lit.size() - 2));
            if (!lit.startsWith(QLatin1Char('\'')) || !d.isValid())
                return fail(error, QStringLiteral("Bad date in criteria"));
            m_i = close + 1;
            t.type = Token::Date;
            t.value = d;
            return t;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype close = m_s.indexOf(QLatin1Char(']'), m_i);
            if (close < 0)
                return fail(error, QStringLiteral("Unterminated name in criteria"));
            t.type = Token::Name;
            t.text = m_s.mid(m_i + 1, close - m_i - 1);
            m_i = close + 1;
            return qualified(t, error);
        }
        // A sign is not part of the number: "-5" arrives as the operator "-" and then 5, and
        // parseOperand joins them.
        if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            static const QRegularExpression num(QStringLiteral(R"(\d*\.?\d*(?:[eE][+-]?\d+)?)"));
            const auto m =
                num.match(m_s, m_i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            const QString text = m.captured(0);
            m_i += text.size();
            t.type = Token::Number;
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            // Text that isn't a 64-bit integer, through a fraction, an exponent or its size,
            // becomes a double: "12" stays integral, "1.5" and "1e3" do not.
            t.value = ok ? QVariant(n) : QVariant(text.toDouble());
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = m_i;
            while (j < m_s.size() && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_')))
                ++j;
            t.type = Token::Name;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return qualified(t, error);
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
            ++m_i;
            t.type = c == QLatin1Char('(') ? Token::LParen : (c == QLatin1Char(')') ? Token::RParen : Token::Comma);
            return t;
        }
        // Two-character operators stand before their one-character beginnings; otherwise "<="
        // would be read as "<" followed by "=". "!=" is stored as "<>", so evaluation has one
        // spelling to handle.
        static const char *ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "-"};
        for (const char *op : ops) {
            if (QStringView(m_s).mid(m_i).startsWith(QLatin1String(op))) {
                m_i += qsizetype(qstrlen(op));
                t.type = Token::Op;
                t.text =
                    QString::fromLatin1(op) == QLatin1String("!=") ? QStringLiteral("<>") : QString::fromLatin1(op);
                return t;
            }
        }
        return fail(error, QStringLiteral("Unexpected '%1' in criteria").arg(c));
    }

private:
    // "tbl.field" or "[tbl].[field]": the field's own name is the last part.
    std::optional<Token> qualified(Token t, QString *error)
    {
        while (m_i < m_s.size() && m_s[m_i] == QLatin1Char('.')) {
            ++m_i;
            // Reading the next part calls next, which comes back here for a further dot. For
            // "a.b.c" the inner call already returns c, and the qualifiers in front are dropped.
            auto part = next(error);
            if (!part || part->type != Token::Name)
                return fail(error, QStringLiteral("Bad field name in criteria"));
            t.text = part->text;
        }
        return t;
    }

    static std::optional<Token> fail(QString *error, const QString &text)
    {
        if (error)
            *error = text;
        return std::nullopt;
    }

    // A reference, not a copy: the text given to the parser must outlive it.
    const QString &m_s;
    qsizetype m_i = 0;
};

// The lexer has no keyword type, so words such as AND and LIKE arrive as names and are recognised
// by their place in the grammar, in any letter case.
bool isKeyword(const Token &t, const char *word)
{
    return t.type == Token::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Translates a LIKE pattern into a regular expression for the whole text. For example "[!a-c]#*"
// becomes \A[^a-c][0-9].*\z: one character outside a to c, one digit, then anything.
QRegularExpression likePattern(const QString &pattern)
{
    QString re = QStringLiteral("\\A");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*') || c == QLatin1Char('%')) {
            re += QLatin1String(".*");
        } else if (c == QLatin1Char('?') || c == QLatin1Char('_')) {
            re += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            // With Unicode properties switched on below, \d would also accept the digits of other
            // scripts, so the range is spelled out.
            re += QLatin1String("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            // A bracket that is never closed stands for itself.
            if (close < 0) {
                re += QRegularExpression::escape(QString(c));
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            const bool negate = set.startsWith(QLatin1Char('!'));
            if (negate)
                set.remove(0, 1);
            QString escaped;
            // The hyphen stays unescaped so that a range like a-c keeps its meaning; other
            // characters are escaped to lose any special sense inside the brackets.
            for (const QChar s : set)
                escaped += s == QLatin1Char('-') ? QString(s) : QRegularExpression::escape(QString(s));
            re += (negate ? QLatin1String("[^") : QLatin1String("[")) + escaped + QLatin1Char(']');
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    // \z accepts only the very end, whereas $ would also match before a final line break.
    re += QLatin1String("\\z");
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
}

// ---- parser: recursive descent over the tokens ----

class Parser
{
public:
    Parser(const QString &text, const RecordCriteria::FieldResolver &resolve, QString *error)
        : m_lexer(text), m_resolve(resolve), m_error(error)
    {}

    // Reads the first token before any rule runs, since each rule expects its first token in m_tok
    // and leaves there the first token it did not use. Anything but End afterwards means the text
    // went on past a complete condition, as in "a = 1 b".
    NodePtr parseAll()
    {
        if (!advance())
            return nullptr;
        NodePtr n = parseOr();
        if (n && m_tok.type != Token::End)
            return fail(QStringLiteral("Unexpected text after criteria"));
        return n;
    }

private:
    bool advance()
    {
        auto t = m_lexer.next(m_error);
        if (!t)
            return false;
        m_tok = *t;
        return true;
    }

    // Keeps the first message: an error the lexer has already reported is more precise than what
    // the rules above it would add.
    NodePtr fail(const QString &text)
    {
        if (m_error && m_error->isEmpty())
            *m_error = text;
        return nullptr;
    }

    static NodePtr make(Node n) { return std::make_shared<const Node>(std::move(n)); }

    // The loosest binding level. Each level calls the next tighter one, so "a OR b AND c" groups
    // as a OR (b AND c), and repeated ORs nest to the left.
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (left && isKeyword(m_tok, "OR")) {
            if (!advance())
                return nullptr;
            NodePtr right = parseAnd();
            if (!right)
                return nullptr;
            Node n;
            n.kind = Node::Or;
            n.children = {left, right};
            left = make(n);
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (left && isKeyword(m_tok, "AND")) {
            if (!advance())
                return nullptr;
            NodePtr right = parseNot();
            if (!right)
                return nullptr;
            Node n;
            n.kind = Node::And;
            n.children = {left, right};
            left = make(n);
        }
        return left;
    }

    // NOT in front covers the whole predicate after it: "NOT a = 1" negates the comparison, not a.
    // It calls itself, so NOT NOT is accepted.
    NodePtr parseNot()
    {
        if (isKeyword(m_tok, "NOT")) {
            if (!advance())
                return nullptr;
            NodePtr inner = parseNot();
            if (!inner)
                return nullptr;
            Node n;
            n.kind = Node::Not;
            n.children = {inner};
            return make(n);
        }
        return parsePredicate();
    }

    // Reads an operand and the test that may follow it. A NOT between the two, as in "a NOT LIKE
    // 'x*'", is kept as a flag on the node and is only valid before LIKE, IN and BETWEEN.
    NodePtr parsePredicate()
    {
        NodePtr left = parseOperand();
        if (!left)
            return nullptr;
        bool negated = false;
        if (isKeyword(m_tok, "NOT")) {
            negated = true;
            if (!advance())
                return nullptr;
        }
        // The lexer also reports "-" as an operator, but it compares nothing; left unread here, it
        // makes "5 - 3" fail as unexpected text.
        if (m_tok.type == Token::Op && !negated && m_tok.text != QLatin1String("-")) {
            Node n;
            n.kind = Node::Compare;
            n.op = m_tok.text;
            if (!advance())
                return nullptr;
            NodePtr right = parseOperand();
            if (!right)
                return nullptr;
            n.children = {left, right};
            return make(n);
        }
        if (isKeyword(m_tok, "LIKE")) {
            if (!advance())
                return nullptr;
            NodePtr right = parseOperand();
            if (!right)
                return nullptr;
            Node n;
            n.kind = Node::Like;
            n.negated = negated;
            n.children = {left, right};
            // A constant pattern is translated once here instead of for each row; a pattern taken
            // from a field has to wait for the row's value.
            if (right->kind == Node::Constant)
                n.pattern = likePattern(right->value.toString());
            return make(n);
        }
        if (isKeyword(m_tok, "IS") && !negated) {
            if (!advance())
                return nullptr;
            Node n;
            n.kind = Node::IsNull;
            if (isKeyword(m_tok, "NOT")) {
                n.negated = true;
                if (!advance())
                    return nullptr;
            }
            if (!isKeyword(m_tok, "NULL"))
                return fail(QStringLiteral("NULL expected after IS"));
            if (!advance())
                return nullptr;
            n.children = {left};
            return make(n);
        }
        if (isKeyword(m_tok, "IN")) {
            if (!advance())
                return nullptr;
            if (m_tok.type != Token::LParen)
                return fail(QStringLiteral("( expected after IN"));
            Node n;
            n.kind = Node::In;
            n.negated = negated;
            n.children = {left};
            // Each round first steps over the opening parenthesis or the comma. An empty list
            // fails, because parseOperand finds ")" where it needs a value.
            do {
                if (!advance())
                    return nullptr;
                NodePtr item = parseOperand();
                if (!item)
                    return nullptr;
                n.children << item;
            } while (m_tok.type == Token::Comma);
            if (m_tok.type != Token::RParen)
                return fail(QStringLiteral(") expected"));
            if (!advance())
                return nullptr;
            return make(n);
        }
        if (isKeyword(m_tok, "BETWEEN")) {
            if (!advance())
                return nullptr;
            NodePtr low = parseOperand();
            if (!low)
                return nullptr;
            // This AND belongs to BETWEEN and is used up here, before parseAnd can see it. In "x
            // BETWEEN 1 AND 5 AND y = 2" only the second AND joins two conditions.
            if (!isKeyword(m_tok, "AND"))
                return fail(QStringLiteral("AND expected in BETWEEN"));
            if (!advance())
                return nullptr;
            NodePtr high = parseOperand();
            if (!high)
                return nullptr;
            Node n;
            n.kind = Node::Between;
            n.negated = negated;
            n.children = {left, low, high};
            return make(n);
        }
        if (negated)
            return fail(QStringLiteral("LIKE, IN or BETWEEN expected after NOT"));
        return left; // a bare operand: true when it is a non-zero number
    }

    // Reads a constant, a field or a parenthesised condition, and moves past it.
    NodePtr parseOperand()
    {
        Node n;
        switch (m_tok.type) {
        case Token::LParen: {
            if (!advance())
                return nullptr;
            // Starts again at the loosest level, so parentheses can hold a whole condition. This
            // branch steps over its own ")" and returns without reaching the shared advance at the
            // end.
            NodePtr inner = parseOr();
            if (!inner)
                return nullptr;
            if (m_tok.type != Token::RParen)
                return fail(QStringLiteral(") expected"));
            if (!advance())
                return nullptr;
            return inner;
        }
        case Token::Number:
        case Token::Text:
        case Token::Date:
            n.kind = Node::Constant;
            n.value = m_tok.value;
            break;
        case Token::Op:
            if (m_tok.text == QLatin1String("-")) { // a negative number
                if (!advance())
                    return nullptr;
                if (m_tok.type != Token::Number)
                    return fail(QStringLiteral("Number expected after -"));
                n.kind = Node::Constant;
                n.value =
                    isIntegral(m_tok.value) ? QVariant(-m_tok.value.toLongLong()) : QVariant(-m_tok.value.toDouble());
                break;
            }
            return fail(QStringLiteral("Value expected"));
        case Token::Name:
            if (isKeyword(m_tok, "True") || isKeyword(m_tok, "False")) {
                n.kind = Node::Constant;
                // Stored as the integers -1 and 0, so True equals a stored boolean or a stored -1,
                // but not 1.
                n.value = QVariant(qlonglong(isKeyword(m_tok, "True") ? -1 : 0));
            } else if (isKeyword(m_tok, "Null")) {
                // The value stays an invalid QVariant, which reports itself as Null and makes
                // comparisons with it unknown.
                n.kind = Node::Constant;
            } else {
                n.kind = Node::Field;
                // Names are resolved while parsing, so an unknown field, marked by a negative
                // index, fails the parse rather than a later match.
                n.field = m_resolve(m_tok.text);
                if (n.field < 0)
                    return fail(QStringLiteral("Unknown field '%1' in criteria").arg(m_tok.text));
            }
            break;
        default:
            return fail(QStringLiteral("Value expected"));
        }
        // Steps over the operand's last token; for a negative number the minus was passed above
        // and this passes the digits.
        if (!advance())
            return nullptr;
        return make(n);
    }

    Lexer m_lexer;
    // Held by reference like the text, so the resolver must live as long as the parser.
    const RecordCriteria::FieldResolver &m_resolve;
    QString *m_error;
    Token m_tok;
};

QVariant operandValue(const Node &n, const RecordCriteria::RowValue &row)
{
    return n.kind == Node::Field ? row(n.field) : n.value;
}

// Three-valued logic: nothing stands for unknown (a Null took part).
std::optional<bool> evaluate(const Node &n, const RecordCriteria::RowValue &row)
{
    switch (n.kind) {
    // Comparing an empty optional with true or false gives false, so these tests keep unknown
    // apart from both. One true side decides the result even if the other is unknown; only two
    // false sides give false.
    case Node::Or: {
        const auto a = evaluate(*n.children[0], row);
        if (a == true)
            return true;
        const auto b = evaluate(*n.children[1], row);
        if (b == true)
            return true;
        if (a == false && b == false)
            return false;
        return std::nullopt;
    }
    // The mirror of Or: one false side decides, so False AND Null is false, while True AND Null
    // stays unknown.
    case Node::And: {
        const auto a = evaluate(*n.children[0], row);
        if (a == false)
            return false;
        const auto b = evaluate(*n.children[1], row);
        if (b == false)
            return false;
        if (a == true && b == true)
            return true;
        return std::nullopt;
    }
    case Node::Not: {
        const auto a = evaluate(*n.children[0], row);
        // The negation of unknown is unknown, so for a row whose field a is Null neither "a = 1"
        // nor "NOT a = 1" matches.
        return a ? std::optional<bool>(!*a) : std::nullopt;
    }
    case Node::Compare: {
        const auto c = compareJetValues(operandValue(*n.children[0], row), operandValue(*n.children[1], row));
        if (!c)
            return std::nullopt;
        if (n.op == QLatin1String("="))
            return *c == 0;
        if (n.op == QLatin1String("<>"))
            return *c != 0;
        if (n.op == QLatin1String("<"))
            return *c < 0;
        if (n.op == QLatin1String(">"))
            return *c > 0;
        if (n.op == QLatin1String("<="))
            return *c <= 0;
        // Only ">=" is left: the parser lets no other operator into a Compare node.
        return *c >= 0;
    }
    case Node::Like: {
        const QVariant v = operandValue(*n.children[0], row);
        const QVariant p = operandValue(*n.children[1], row);
        if (v.isNull() || p.isNull())
            return std::nullopt;
        // An empty pattern means none was prepared while parsing; a prepared one holds at least
        // its anchors, even for an empty LIKE text.
        const QRegularExpression re = n.pattern.pattern().isEmpty() ? likePattern(p.toString()) : n.pattern;
        return re.match(v.toString()).hasMatch() != n.negated;
    }
    case Node::IsNull:
        return operandValue(*n.children[0], row).isNull() != n.negated;
    case Node::In: {
        const QVariant v = operandValue(*n.children[0], row);
        // A Null in the list matters only when nothing matches: 3 IN (3, Null) is true, but 3 IN
        // (1, Null) and 3 NOT IN (1, Null) are both unknown.
        bool unknown = false;
        for (int i = 1; i < n.children.size(); ++i) {
            const auto c = compareJetValues(v, operandValue(*n.children[i], row));
            if (c == 0)
                return !n.negated;
            unknown = unknown || !c;
        }
        if (unknown)
            return std::nullopt;
        return n.negated;
    }
    case Node::Between: {
        const QVariant v = operandValue(*n.children[0], row);
        const auto lo = compareJetValues(v, operandValue(*n.children[1], row));
        const auto hi = compareJetValues(v, operandValue(*n.children[2], row));
        if (!lo || !hi)
            return std::nullopt;
        // Both bounds are included: for 5 BETWEEN 1 AND 5, lo is 1 and hi is 0, which holds.
        return (*lo >= 0 && *hi <= 0) != n.negated;
    }
    case Node::Field:
    case Node::Constant: {
        const QVariant v = operandValue(n, row);
        if (v.isNull())
            return std::nullopt;
        // An operand standing alone as a condition: a number holds when it isn't zero, any other
        // value when its text isn't empty.
        return isNumberValue(v) ? doubleOf(v) != 0.0 : !v.toString().isEmpty();
    }
    }
    return std::nullopt;
}

// Gathers "field = constant" tests, written either way round, that are joined by AND from the root
// down. It does not descend into OR or NOT, where a matching row need not satisfy them. Null
// constants are left out because an equality with Null is never true, and date constants because
// they have no equality key.
void collectEqualities(const NodePtr &n, QList<std::pair<int, QVariant>> &out)
{
    if (n->kind == Node::And) {
        collectEqualities(n->children[0], out);
        collectEqualities(n->children[1], out);
    } else if (n->kind == Node::Compare && n->op == QLatin1String("=")) {
        const Node &a = *n->children[0];
        const Node &b = *n->children[1];
        if (a.kind == Node::Field && b.kind == Node::Constant && !b.value.isNull() && !isDate(b.value))
            out.append({a.field, b.value});
        else if (b.kind == Node::Field && a.kind == Node::Constant && !a.value.isNull() && !isDate(a.value))
            out.append({b.field, a.value});
    }
}

} // namespace

// Returns nothing on bad text, with a message if the caller passed somewhere to put it; on success
// error is left untouched. An empty text is an error too, since a value is expected.
std::optional<RecordCriteria> RecordCriteria::parse(const QString &text, const FieldResolver &resolve, QString *error)
{
    QString err;
    Parser parser(text, resolve, &err);
    NodePtr root = parser.parseAll();
    if (!root) {
        if (error)
            *error = err.isEmpty() ? QStringLiteral("Bad criteria") : err;
        return std::nullopt;
    }
    RecordCriteria c;
    c.m_root = root;
    return c;
}

// Unknown counts as no match, so a row with a Null field isn't matched by "a <> 1".
bool RecordCriteria::matches(const RowValue &value) const
{
    return evaluate(*m_root, value) == true;
}

// Conditions a row must meet to match, though not all of them: a row that meets them still has to
// go through matches. An empty list means no such test was found, not that every row matches. The
// same field can appear more than once, as for "a = 1 AND a = 2".
QList<std::pair<int, QVariant>> RecordCriteria::requiredEqualities() const
{
    QList<std::pair<int, QVariant>> out;
    collectEqualities(m_root, out);
    return out;
}

// Gives -1, 0 or 1, or nothing when either side is Null. The order of the tests decides how mixed
// types meet: a date on either side is tried first, then numbers, then a number against a text
// that reads as one, and last plain text without regard to case. So the number 9 is below the text
// "10", while the text "9" is above the text "10".
std::optional<int> compareJetValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return std::nullopt;
    if (isDate(a) || isDate(b)) {
        const QDateTime da = dateOf(a), db = dateOf(b);
        // If either side can't be read as a date, the pair goes on to the number and text rules
        // instead of being unknown.
        if (da.isValid() && db.isValid())
            return da < db ? -1 : (db < da ? 1 : 0);
    }
    if (isNumberValue(a) && isNumberValue(b)) {
        if (isIntegral(a) && isIntegral(b)) {
            const qlonglong x = integralOf(a), y = integralOf(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return sign(doubleOf(a) - doubleOf(b));
    }
    if (isNumberValue(a) != isNumberValue(b)) {
        const QVariant &num = isNumberValue(a) ? a : b;
        const QVariant &txt = isNumberValue(a) ? b : a;
        if (const auto d = numberInText(txt.toString())) {
            const int c = sign(doubleOf(num) - *d);
            // The sign was worked out with the number on the left, so it is turned round when the
            // number is b: for "10" against 9, 9 - 10 gives -1 and the result is 1.
            return isNumberValue(a) ? c : -c;
        }
    }
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Equal keys only suggest equal values, so a match by key needs checking with compareJetValues:
// the texts "12" and "12.0" share the key n:12 but compare as different texts.
QString equalityKey(const QVariant &value)
{
    // This key lacks the n: and t: prefixes, so it can't coincide with that of a number or a text.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("\x01");
    // An empty result means no key. A date can equal a number or texts in several spellings, which
    // no single key could cover.
    if (isDate(value))
        return {};
    std::optional<double> d;
    if (isNumberValue(value))
        d = doubleOf(value);
    else
        d = numberInText(value.toString());
    // The number 12 and the text "12.00" both become n:12. The bound of 9.0e15 lies under 2^53, so
    // the conversion to an integer is exact and can't overflow.
    if (d) {
        // Whole numbers (most keys) take the quick integer form.
        if (*d == std::trunc(*d) && std::fabs(*d) < 9.0e15)
            return QLatin1String("n:") + QString::number(qlonglong(*d));
        // Seventeen significant digits are enough to tell any two different doubles apart.
        return QLatin1String("n:") + QString::number(*d, 'g', 17);
    }
    // Case folding mirrors the case-insensitive text comparison, so "ABC" and "abc" share a key.
    return QLatin1String("t:") + value.toString().toCaseFolded();
}

} // namespace platform
