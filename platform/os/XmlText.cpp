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

// The bytes 0x80..0x9F that `encoding` leaves undefined. The Windows code
// pages give printable characters to most of that range and none to a few
// (0x81, 0x8D, 0x8F, 0x90, 0x9D in windows-1252); the system's converter
// turns those few into the C1 control of the same number, a character XML
// allows, where XML parsers refuse the byte. An encoding that maps the whole
// range to the C1 controls (ISO-8859-*) defines them so; multi-byte
// encodings, whose bytes there do not stand alone, leave nothing here.
QList<char16_t> undefinedHighBytes(const QByteArray &encoding)
{
    QList<char16_t> identical;
    bool assigns = false;
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        QStringDecoder decoder(encoding.constData());
        const char one = char(byte);
        const QString decoded = decoder.decode(QByteArrayView(&one, 1));
        if (decoder.hasError() || decoded.size() != 1)
            continue;
        if (decoded.front().unicode() == byte)
            identical << char16_t(byte);
        else
            assigns = true;
    }
    return assigns ? identical : QList<char16_t>();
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
    if (const QList<char16_t> undefined = undefinedHighBytes(encoding.toLatin1()); !undefined.isEmpty()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (undefined.contains(text[i].unicode())) {
                const QString reason = QStringLiteral("octet 0x%1 non défini en %2, ligne %3")
                                           .arg(QString::number(text[i].unicode(), 16).toUpper(), encoding)
                                           .arg(text.left(i).count(QLatin1Char('\n')) + 1);
                text.clear();
                return refuse(why, reason);
            }
        }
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
