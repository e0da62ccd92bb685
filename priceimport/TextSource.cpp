// Delimited and key=value price files; see TextSource.h.
#include "priceimport/TextSource.h"

namespace priceimport {
namespace {

const QString kQuote = QStringLiteral("\"");

// Takes at most one quote from each end, so doubled quotes keep their inner one. A piece that is a
// lone quote becomes empty, and the second test then finds nothing to remove.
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

const QString RaisonLigneTropLongue = QStringLiteral("Ligne trop longue");

QString detecterSeparateur(const QString &firstLine)
{
    // The order matters when a line holds both sequences: the comma form wins.
    for (const QString &candidate : {QStringLiteral("\",\""), QStringLiteral("\";\"")})
        if (firstLine.contains(candidate))
            return candidate;
    return QStringLiteral(";");
}

// With the separator "," including its quotes, the line "A1","B2" cuts into "A1 and B2", whose
// outer quotes sansGuillemets then removes. Consecutive separators give empty pieces, and an empty
// line gives one empty piece. The separator must not be empty, or the search would never advance.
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
    // A short line is accepted: fields past its last piece stay null strings.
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

void lireDelimite(const LigneSuivante &suivante, bool detecter, const TraiterEnregistrement &traiter)
{
    QString separator = QStringLiteral(";");
    bool first = true;
    QString line;
    bool tropLongue = false;
    while (suivante(line, tropLongue)) {
        // The first line decides even when it is blank.
        if (first && detecter)
            separator = detecterSeparateur(line);
        first = false;
        // Tested after the separator is chosen, so a first line that is cut yields no record but
        // still decides how the rest is split.
        if (estVide(line) || tropLongue)
            continue;
        EnregistrementPrix r = enregistrementDelimite(line, separator);
        traiter(r);
    }
}

void lireCleValeur(const LigneSuivante &suivante, const TraiterEnregistrement &traiter,
                   const RefuserEnregistrement &refuser)
{
    EnregistrementPrix bloc;
    bool ouvert = false; // a block has begun: a "REF" line or a value was read
    bool coupe = false;  // one of its values came from a cut line
    // Ends the current block, at each "REF" line and once after the last line. Without an open
    // block it reports nothing, so the first "REF" of a file refuses no empty record.
    auto fermer = [&] {
        if (ouvert) {
            // Tested before the reference: a cut "REF" value leaves the reference empty, and the
            // block must be listed for the cut line, not for a blank reference.
            if (coupe)
                refuser(bloc, RaisonLigneTropLongue);
            else if (referenceVide(bloc.reference))
                refuser(bloc, RaisonReferenceVide);
            else
                traiter(bloc);
        }
        // Whatever it held, the next block starts empty.
        bloc.vider();
        ouvert = coupe = false;
    };
    QString line;
    bool tropLongue = false;
    while (suivante(line, tropLongue)) {
        if (estVide(line))
            continue;
        // Only the first "=" divides the line: "DESC=a=b" gives the key DESC and the value a=b.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        auto is = [&key](const char *name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        QString *field = nullptr;
        if (is("REF")) {
            // Closes the previous block before the new reference is stored, since closing empties
            // bloc.
            fermer();
            field = &bloc.reference;
        } else if (is("DESC")) {
            field = &bloc.description;
        } else if (is("FOURN")) {
            field = &bloc.referenceFournisseur;
        } else if (is("DECOR")) {
            field = &bloc.decor;
        } else if (is("CLASSE")) {
            field = &bloc.classe;
        } else if (is("PRIX")) {
            field = &bloc.prix;
        } else if (is("Calcul_PF")) {
            field = &bloc.forfait;
        }
        if (field) {
            *field = tropLongue ? QString() : value;
            // Stays set until the block ends: a later whole value for the same key replaces the
            // empty one but does not lift the refusal.
            coupe = coupe || tropLongue;
            ouvert = true;
        }
    }
    // No "REF" follows the last block, so it is handed on or refused here.
    fermer();
}

} // namespace priceimport
