// Criteria of recordset filters and finds ("tRefSoc = 'A''B' AND oLangue <> 0"),
// evaluated on rows held in memory.
//
// The language is the WHERE-clause subset that the suite's filters and finds
// use: field names (bare, [bracketed] or table-qualified), numbers, 'text' and
// "text", #m/d/yyyy# dates, True, False, Null; =, <>, !=, <, >, <=, >=,
// [NOT] LIKE (* or % any run, ? or _ one character, # one digit, [a-z] and
// [!a-z] sets), IS [NOT] NULL, [NOT] IN (...), BETWEEN ... AND ...; NOT, AND,
// OR and parentheses. Text compares without case, as the desktop engine's
// text columns do; a comparison with Null is never true.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RecordCriteria
{
public:
    using FieldResolver = std::function<int(const QString &name)>; // -1 when unknown
    using RowValue = std::function<QVariant(int field)>;

    // Parses and resolves field names; nothing and `error` set on bad text or
    // an unknown field.
    static std::optional<RecordCriteria> parse(const QString &text, const FieldResolver &resolve, QString *error);

    bool matches(const RowValue &value) const;

    // The "field = constant" terms that every matching row must satisfy
    // (the criteria is a conjunction holding them); lets callers narrow the
    // rows to test through an index. Empty when there are none.
    QList<std::pair<int, QVariant>> requiredEqualities() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// Three-way comparison with the desktop engine's rules (numbers as numbers,
// text without case, dates as dates, a number against numeric text as
// numbers); nothing when either side is Null.
std::optional<int> compareJetValues(const QVariant &a, const QVariant &b);

// The key under which a value is found by "=" (same key for values that
// compare equal, except dates, which give an empty key).
QString equalityKey(const QVariant &value);

} // namespace platform
