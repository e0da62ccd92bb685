// Declared encodings and well-formedness of XML files; see XmlText.h.
#include "platform/os/XmlText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace platform {
namespace {

bool refuse(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// The encoding the declaration names, read as ASCII; empty without one.
QString declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(2) : QString();
}

} // namespace

bool xmlText(const QByteArray &bytes, QString &text, QString *why)
{
    text.clear();
    QString encoding = QStringLiteral("UTF-8");
    qsizetype mark = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        mark = 3;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0?\0", 4))) {
        encoding = QStringLiteral("UTF-16LE");
        mark = bytes.startsWith("\xFF\xFE") ? 2 : 0;
    } else if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<\0?", 4))) {
        encoding = QStringLiteral("UTF-16BE");
        mark = bytes.startsWith("\xFE\xFF") ? 2 : 0;
    } else if (const QString declared = declaredEncoding(bytes); !declared.isEmpty()) {
        encoding = declared;
    }
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        return refuse(why, QStringLiteral("encodage « %1 » inconnu").arg(encoding));
    text = decoder.decode(QByteArrayView(bytes).sliced(mark));
    if (decoder.hasError()) {
        text.clear();
        return refuse(why, QStringLiteral("octets invalides en %1").arg(encoding));
    }

    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD) {
            text.clear();
            return refuse(why, QStringLiteral("DOCTYPE refusé"));
        }
    }
    if (reader.hasError()) {
        const QString where =
            QStringLiteral("ligne %1, colonne %2 : %3").arg(reader.lineNumber()).arg(reader.columnNumber());
        text.clear();
        return refuse(why, where.arg(reader.errorString()));
    }
    return true;
}

} // namespace platform
