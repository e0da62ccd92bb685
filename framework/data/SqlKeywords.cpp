// Keywords of a statement text outside its string literals (see SqlKeywords.h).
#include "framework/data/SqlKeywords.h"

#include <QRegularExpression>

namespace framework {

qsizetype indexOfSqlKeyword(const QString &sql, const QString &pattern)
{
    // The literals' insides are masked, so the search sees only the statement.
    QString masked = sql;
    QChar quote;
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
        } else if (c == quote) {
            quote = QChar(); // a doubled quote closes and reopens: same mask
        } else {
            masked[i] = QLatin1Char('_');
        }
    }
    const QRegularExpression re(QStringLiteral("\\b") + pattern + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(masked);
    return m.hasMatch() ? m.capturedStart(0) : -1;
}

} // namespace framework
