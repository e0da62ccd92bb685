// Key lookup in the captions database (see Translation.h).
#include "framework/Translation.h"

#include "framework/data/DataLayerLink.h"
#include "framework/Languages.h"
#include "framework/forms/MessageBox.h"
#include "framework/StartupState.h"
#include "platform/os/FileNames.h"
#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>

namespace framework {
namespace {

using Wordings = QHash<QString, QString>; // folded key -> wording (empty for Null)

// State of one opening of the database. The screen language's rows go in primary; alternate and
// reference are filled only for a screen language other than 1.
struct Captions {
    bool open = false;
    platform::DatabasePtr db;
    Wordings primary;
    Wordings alternate;
    Wordings reference; // tbl_FRA_BEL
    bool hasAlternate = false;
    bool hasReference = false;
};

Captions &captions()
{
    static Captions c;
    return c;
}

// What was already reported missing, so each is reported once per run.
QSet<QString> &warned()
{
    static QSet<QString> w;
    return w;
}

QString &nonSpecifie()
{
    static QString s;
    return s;
}

QString folded(const QString &key)
{
    // Keys pass through here both when stored and when looked up; folding only one side would make
    // lookups miss.
    return key.toCaseFolded();
}

// The detail goes in as the replacement, so a "#" in a path or an engine
// text stays as it is.
void warnOnce(const QString &what, const QString &detail)
{
    if (warned().contains(what))
        return;
    // Recorded before the box is shown, so a text translated while the box is open cannot raise
    // the same warning again.
    warned().insert(what);
    frm_MessageBox(QStringLiteral("The captions cannot be read; texts are shown untranslated.\n\n#"), detail,
                   platform::MsgExclamation);
}

// Every row of a language table; a table that cannot be read is reported and
// stays empty.
Wordings readTable(const QString &suffix)
{
    // Reads through captions().db, so openCaptions must have set it first.
    Wordings words;
    const QString table = QStringLiteral("tbl_") + suffix;
    try {
        auto rs =
            platform::Recordset::open(captions().db, QStringLiteral("SELECT tRefTraduction, tTraduction FROM ") + table,
                                      true, platform::CursorType::ForwardOnly);
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = folded(rs->value(0).toString());
            if (!words.contains(key)) // the first row of a key wins
                words.insert(key, rs->value(1).toString());
        }
        rs->close();
    } catch (const platform::DbException &e) {
        const QString what = captions().db->path() + QStringLiteral(" : ") + table;
        warnOnce(what, what + '\n' + e.error().description);
    }
    return words;
}

void openCaptions()
{
    Captions &c = captions();
    c = Captions();
    c.open = true; // also when missing: the warning is given once, not at every text
    const QString path = platform::resolveNoCase(CheminMdb + QStringLiteral("Captions_NOX.MDB"));
    platform::DbError error;
    c.db = platform::JetDatabase::openFile(path, true, &error);
    if (!c.db) {
        warnOnce(path, path + '\n' + error.description);
        return;
    }
    c.primary = readTable(trd_LanguageTableSuffix(LangueEcran));
    // For language 1 the reference table is already the primary one, so nothing more is read.
    if (LangueEcran != 1) {
        c.hasReference = true;
        c.reference = readTable(trd_LanguageTableSuffix(1));
        if (LangueAlternative != 0) {
            c.hasAlternate = true;
            c.alternate = readTable(trd_LanguageTableSuffix(LangueAlternative));
        }
    }
}

QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == ' ')
        --n;
    return s.left(n);
}

} // namespace

QString trd_Traduire(const QString &text)
{
    if (!captions().open)
        openCaptions();
    const Captions &c = captions();

    QString key = text;
    bool dots = false, colon = false;
    // The "..." is tested before the ":", so "Nom :..." loses both and gives the key "Nom", while
    // "Nom...:" loses only the colon and keeps its dots in the key. Trimming comes after the cut
    // to 64 characters, which may itself leave a blank at the end.
    if (key.endsWith(QLatin1String("..."))) {
        key.chop(3);
        dots = true;
    }
    if (key.endsWith(':')) {
        key.chop(1);
        colon = true;
    }
    key = rightTrimmed(key.left(64));
    // When both marks were removed, as from ":...", the colon wins.
    if (key.isEmpty())
        return colon ? QStringLiteral(":") : dots ? QStringLiteral("...") : QString();
    if (key == QLatin1String("-"))
        return key;
    // The star is tested on the original text, so "*Nom:" gives "Nom:" with its colon, and no
    // table is consulted.
    if (text.startsWith('*'))
        return text.mid(1);

    const QString k = folded(key);
    // A row found here settles the matter even when its wording is empty. With both marks set, the
    // wording "Name" becomes "Name..." and then "Name... :".
    if (auto it = c.primary.constFind(k); it != c.primary.constEnd()) {
        QString result = *it;
        if (dots)
            result += QStringLiteral("...");
        if (colon)
            result = rightTrimmed(result) + QStringLiteral(" :");
        return result;
    }
    if (LangueEcran == 1)
        return text;
    if (c.hasAlternate) {
        // An absent key and a Null wording both give an empty text here, and both go on to the
        // reference table.
        const QString wording = c.alternate.value(k);
        if (!wording.isEmpty())
            return wording;
    }
    if (auto it = c.reference.constFind(k); it != c.reference.constEnd())
        return *it;
    return text;
}

void trd_CloseCaptions()
{
    Captions &c = captions();
    if (c.db)
        c.db->close();
    // Clearing open makes the next lookup read the tables again. The warnings already given are
    // kept, so reopening does not repeat them.
    c = Captions();
}

bool trd_ReturnFalse()
{
    return false;
}

QString vs_NonSpecifie(bool inParentheses)
{
    // The cached wording outlives trd_CloseCaptions; only resetTranslation clears it. An empty
    // wording is not remembered and is looked up at each call.
    if (nonSpecifie().isEmpty())
        nonSpecifie() = trd_Traduire(QStringLiteral("Non-specifie"));
    return inParentheses ? QStringLiteral("(") + nonSpecifie() + QStringLiteral(")") : nonSpecifie();
}

void resetTranslation()
{
    trd_CloseCaptions();
    warned().clear();
    nonSpecifie().clear();
}

} // namespace framework
