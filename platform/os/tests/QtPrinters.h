// Readable GoogleTest output for Qt values: include in any test that compares them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// These overloads sit in the global namespace, as Qt's own types do, so GoogleTest finds them by
// argument type and a failed comparison shows the text of both values.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    // Up to 64 bytes print as spaced hex, so "ab" gives 61 62; longer data prints only its size.
    if (b.size() > 64)
        *os << "QByteArray(" << b.size() << " bytes)";
    else
        *os << "QByteArray(\"" << b.toHex(' ').toStdString() << "\")";
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    // An invalid variant is null too, and its typeName() is a null pointer that must not be
    // streamed.
    if (v.isNull())
        *os << "Null";
    else
        *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}
