#include "priceimport/TextSource.h"

#include "platform/TextDecoding.h"

#include <QFile>

namespace priceimport {
namespace {

const QString kQuote = QStringLiteral("\"");

QString sansGuillemets(QString piece)
{
    if (piece.startsWith(kQuote))
        piece.remove(0, 1);
    if (piece.endsWith(kQuote))
        piece.chop(1);
    return piece;
}

bool estVide(const QString &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

QString detecterSeparateur(const QString &firstLine)
{
    for (const QString &candidate : {QStringLiteral("\",\""), QStringLiteral("\";\"")})
        if (firstLine.contains(candidate))
            return candidate;
    return QStringLiteral(";");
}

QStringList decouperLigne(const QString &line, const QString &separator)
{
    QStringList pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf(separator, from);
        if (at < 0)
            break;
        pieces << sansGuillemets(line.mid(from, at - from));
        from = at + separator.size();
    }
    pieces << sansGuillemets(line.mid(from));
    return pieces;
}

EnregistrementPrix enregistrementDelimite(const QString &line, const QString &separator)
{
    const QStringList p = decouperLigne(line, separator);
    auto piece = [&p](int n) { return n < p.size() ? p.at(n) : QString(); };
    EnregistrementPrix r;
    r.reference = piece(0);
    r.referenceFournisseur = piece(1);
    r.description = piece(2);
    r.decor = piece(3);
    r.classe = piece(4);
    r.prix = piece(5);
    r.forfait = piece(6);
    return r;
}

void lireDelimite(const QStringList &lines, bool detecter, const TraiterEnregistrement &traiter)
{
    QString separator = QStringLiteral(";");
    bool first = true;
    for (const QString &line : lines) {
        // The first line decides even when it is blank.
        if (first && detecter)
            separator = detecterSeparateur(line);
        first = false;
        if (estVide(line))
            continue;
        EnregistrementPrix r = enregistrementDelimite(line, separator);
        traiter(r);
    }
}

void lireCleValeur(const QStringList &lines, const TraiterEnregistrement &traiter)
{
    EnregistrementPrix pending;
    auto flush = [&] {
        if (!pending.reference.isEmpty())
            traiter(pending);
        pending.vider();
    };
    for (const QString &line : lines) {
        if (estVide(line))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        auto is = [&key](const char *name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("REF")) {
            if (!pending.reference.isEmpty())
                flush();
            pending.reference = value;
        } else if (is("DESC")) {
            pending.description = value;
        } else if (is("FOURN")) {
            pending.referenceFournisseur = value;
        } else if (is("DECOR")) {
            pending.decor = value;
        } else if (is("CLASSE")) {
            pending.classe = value;
        } else if (is("PRIX")) {
            pending.prix = value;
        } else if (is("Calcul_PF")) {
            pending.forfait = value;
        }
    }
    flush();
}

bool lireLignes(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = platform::decodeUtf8OrWindows1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    lines = text.split('\n');
    // A final line end closes the last line; it does not open another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace priceimport
