// Free-field definitions and their database-free rules; see ChampLibreDef.h.
#include "export/ChampLibreDef.h"

#include "platform/os/NumberText.h"

#include <QStringList>

namespace projectexport {

namespace {

// The number that a text piece spells, as a whole number (0 for none).
int wholeNumber(const QString &text)
{
    const double v = platform::leadingNumber(text);
    // The range is checked first because converting a double that int cannot hold is undefined.
    // The 0 returned instead is outside the ranges accepted for day, month and year.
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : int(v);
}

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        return leapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

bool ex_EstFormatDate(const QString &format)
{
    // The comparison is case-sensitive, whereas ValiderDateChampLibre raises its format to upper
    // case first.
    return format == QLatin1String("DD/MM/YY") || format == QLatin1String("DD/MM/YYYY") ||
           format == QLatin1String("DDMMYY") || format == QLatin1String("DDMMYYYY");
}

void ex_LimitesValidite(const QString &validite, float &min, float &max)
{
    // Both limits keep the values the caller gave them.
    if (validite.isEmpty())
        return;
    const qsizetype bar = validite.indexOf('|');
    min = float(platform::leadingNumber(bar < 0 ? validite : validite.left(bar)));
    max = bar < 0 ? 0.0f : float(platform::leadingNumber(validite.mid(bar + 1)));
    // "5|10" gives 5 and 10, and "5" alone gives 5 and 0. Only when both are 0, as with "0|0",
    // does the upper limit become 99999.
    if (min == 0 && max == 0)
        max = 99999;
}

bool ex_AjouterChoix(QString &liste, qint32 idEntree, const QString &texte)
{
    // This text is a reset mark and not a choice: it discards what was gathered so far, and false
    // tells the caller that nothing was added.
    if (texte == QStringLiteral("§§")) {
        liste.clear();
        return false;
    }
    if (!liste.isEmpty())
        liste += '|';
    // Two calls build "#1;A|#2;B", the number before the semicolon being the entry's id.
    liste += '#' + QString::number(idEntree) + ';' + texte;
    return true;
}

QString ex_TerminerListe(const QString &liste, bool limiterListe)
{
    // The leading bar puts an empty choice first when the list is not limiting. An empty list
    // stays empty.
    return !liste.isEmpty() && !limiterListe ? '|' + liste : liste;
}

void CopierDefChampLibre(const ChampLibreDef &source, ChampLibreDef &cible)
{
    cible = source;
}

void ex_TrierChampsLibres(QList<ChampLibreDef> &definitions)
{
    ChampLibreDef echange;
    // Sorts in place by ascending key with direct exchanges. Equal keys may change their order:
    // 2a, 2b, 1 becomes 1, 2b, 2a.
    for (qsizetype a = 0; a + 1 < definitions.size(); ++a)
        for (qsizetype b = a + 1; b < definitions.size(); ++b)
            if (definitions[b].Cle < definitions[a].Cle) {
                CopierDefChampLibre(definitions[a], echange);
                CopierDefChampLibre(definitions[b], definitions[a]);
                CopierDefChampLibre(echange, definitions[b]);
            }
}

int ex_NumeroChampLibre(int cle)
{
    // Keys from 20001 are numbered again from 1, so 20001 gives 1, while 20000 stays 20000.
    return cle < 20001 ? cle : cle - 20000;
}

bool ValiderDateChampLibre(const QString &texte, const QString &format, QString &resultat)
{
    // Cleared first, so a refused date leaves an empty result.
    resultat.clear();
    if (texte.isEmpty())
        return false;
    const QString fmt = format.toUpper();
    int jour = 0, mois = 0, annee = 0;
    const bool separe = fmt.contains('/');
    QStringList piecesFormat;
    if (separe) {
        piecesFormat = fmt.split('/');
        const QStringList piecesTexte = texte.split('/');
        if (piecesTexte.size() != piecesFormat.size())
            return false;
        for (qsizetype i = 0; i < piecesFormat.size(); ++i) {
            const int n = wholeNumber(piecesTexte.at(i));
            const QString &piece = piecesFormat.at(i);
            // An empty piece has no first character, so a zero stands in and falls to the default.
            switch (piece.isEmpty() ? u'\0' : piece.at(0).unicode()) {
            case 'D':
                jour = n >= 1 && n <= 31 ? n : 0;
                break;
            case 'M':
                mois = n >= 1 && n <= 12 ? n : 0;
                break;
            case 'Y':
                annee = n >= 1 && n <= 2100 ? n : 0;
                break;
            default:
                break;
            }
        }
    } else {
        // Equal lengths let the positions found in the format be used directly in the text.
        if (texte.size() != fmt.size())
            return false;
        const qsizetype d = fmt.indexOf(QLatin1String("DD")), m = fmt.indexOf(QLatin1String("MM")),
                        y = fmt.indexOf(QLatin1String("YY"));
        if (d < 0 || m < 0 || y < 0)
            return false;
        jour = wholeNumber(texte.mid(d, 2));
        mois = wholeNumber(texte.mid(m, 2));
        // Takes everything from the first Y to the end, two or four digits, so the year has to
        // come last.
        annee = wholeNumber(texte.mid(y));
    }
    if (jour < 1 || jour > 31 || mois < 1 || mois > 12 || annee < 1 || annee > 2100)
        return false;
    // Two-digit years belong to this century: 24 becomes 2024. This must precede the day check,
    // which needs the full year to know whether 29 February exists.
    if (annee < 100)
        annee += 2000;
    if (annee < 1900 || annee > 2100 || jour > daysInMonth(mois, annee))
        return false;

    if (separe) {
        QStringList pieces;
        for (const QString &piece : std::as_const(piecesFormat)) {
            QString valeur;
            if (piece.startsWith('D'))
                valeur = digits(jour, 2);
            else if (piece.startsWith('M'))
                valeur = digits(mois, 2);
            else if (piece.startsWith('Y'))
                valeur = digits(annee, 4);
            // Keeps the last digits that fit the piece: 2024 becomes 24 for YY and stays whole for
            // YYYY.
            pieces << valeur.right(piece.size());
        }
        resultat = pieces.join('/');
    } else {
        QString date = fmt;
        date.replace(QLatin1String("DD"), digits(jour, 2));
        date.replace(QLatin1String("MM"), digits(mois, 2));
        // The longer mark is tested first, because replacing YY inside YYYY would write the short
        // year twice, 2424 for 2024.
        if (date.contains(QLatin1String("YYYY")))
            date.replace(QLatin1String("YYYY"), digits(annee, 4));
        else
            date.replace(QLatin1String("YY"), digits(annee % 100, 2));
        resultat = date;
    }
    return true;
}

} // namespace projectexport
