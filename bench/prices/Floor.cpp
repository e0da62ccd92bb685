/*
 * Applies a price list to an SQLite database with little more than the SQL statements themselves,
 * and times it. The statements are prepared once; each line of the list then goes from its
 * reference to the article, its prices and its description, and is skipped when the reference or
 * the article is not found. The changes share one transaction, and the result is the elapsed
 * seconds, or -1 when opening, preparing, beginning or committing fails.
 */
#include "Floor.h"

#include "platform/db/ConnexionSqlite.h"
#include "platform/db/RequeteSqlite.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using platform::RequeteSqlite;

namespace {

// The statements, prepared once, each finalized before the file closes.
struct Statements {
    platform::ConnexionSqlite db;
    // Held by pointer, so the addresses given out by prepare stay good when the vector grows.
    std::vector<std::unique_ptr<RequeteSqlite>> all;

    RequeteSqlite *prepare(const char *sql)
    {
        // A statement that cannot be prepared throws; turning that into null lets the caller test
        // all of them in one condition.
        try {
            all.push_back(std::make_unique<RequeteSqlite>(db.handle(), sql));
            return all.back().get();
        } catch (const platform::DbException &e) {
            std::fprintf(stderr, "floor: %s\n", qPrintable(e.error().description));
            return nullptr;
        }
    }
    ~Statements() { all.clear(); }
};

bool exec(platform::ConnexionSqlite &db, const char *sql)
{
    if (db.executer(QByteArray(sql)))
        return true;
    std::fprintf(stderr, "floor: %s\n", qPrintable(db.erreur()));
    return false;
}

// Runs a statement that gives no row; false (said) when it failed.
bool run(RequeteSqlite &statement)
{
    bool failed = false;
    // Should a row come all the same, the statement is ended here, so that it can be bound again.
    if (statement.suivant(&failed))
        statement.terminer();
    if (failed)
        std::fprintf(stderr, "floor: %s\n", qPrintable(statement.erreur().description));
    return !failed;
}

} // namespace

double runFloor(const QString &database, const QString &listPath)
{
    QElapsedTimer clock;
    clock.start();
    Statements st;
    if (!st.db.ouvrir(database, platform::ConnexionSqlite::Ecriture)) {
        std::fprintf(stderr, "floor: cannot open %s\n", qPrintable(database));
        return -1;
    }
    // When several rows carry the same reference, the one with the lowest rowid is taken.
    RequeteSqlite *refSoc = st.prepare("SELECT IdRefSoc, PtrIdArticle, PtrIdFournDefaut FROM tbl_RefSociete "
                                       "WHERE tRefSoc = ?1 ORDER BY tRefSoc, rowid LIMIT 1");
    RequeteSqlite *article = st.prepare("SELECT PtrIdDecorImpose FROM tbl_Article WHERE IdArticle = ?1");
    RequeteSqlite *suppliers = st.prepare("SELECT DISTINCT PtrIdFournisseur FROM tbl_ArtPrix");
    RequeteSqlite *prices =
        st.prepare("SELECT rowid, PtrIdFournisseur, oTypePrix, PtrIdClsPrix, sConditionnement, iVenduPar "
                   "FROM tbl_ArtPrix WHERE PtrIdFournisseur = ?1 AND PtrIdArticle = ?2");
    RequeteSqlite *remove = st.prepare("DELETE FROM tbl_ArtPrix WHERE rowid = ?1");
    RequeteSqlite *update = st.prepare("UPDATE tbl_ArtPrix SET sPrix = ?1 WHERE rowid = ?2");
    RequeteSqlite *insert =
        st.prepare("INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, "
                   "PtrIdClsPrix, sConditionnement, iVenduPar, sPrix) VALUES (?1, ?2, 1, 0, 0, 0, ?3)");
    RequeteSqlite *descriptions =
        st.prepare("SELECT rowid, oLangue, oLangueCreation FROM tbl_DescId WHERE tOrigine = 'RS' AND Id = ?1");
    RequeteSqlite *describe = st.prepare("UPDATE tbl_DescId SET tDescription = ?1 WHERE rowid = ?2");
    if (!refSoc || !article || !suppliers || !prices || !remove || !update || !insert || !descriptions || !describe)
        return -1;

    // Read once, before the first change; the price query below is asked for each of these
    // suppliers in turn.
    std::vector<qint32> supplierIds;
    while (suppliers->suivant())
        supplierIds.push_back(suppliers->entier(0));

    FILE *list = std::fopen(QFile::encodeName(listPath).constData(), "rb");
    if (!list || !exec(st.db, "BEGIN")) {
        if (list)
            std::fclose(list);
        return -1;
    }
    char line[4096];
    std::vector<qint32> others;
    while (std::fgets(line, sizeof line, list)) {
        // reference;supplier reference;description;decor;class;price
        const char *fields[6] = {};
        int lengths[6] = {};
        char *p = line;
        // Cuts the line in place, without copies. At the line's end p stops advancing, so missing
        // fields come out empty: "A1;B2;Vis" gives lengths 2, 2, 3, 0, 0, 0.
        for (int i = 0; i < 6; ++i) {
            fields[i] = p;
            char *end = p + std::strcspn(p, ";\r\n");
            lengths[i] = int(end - p);
            p = *end == ';' ? end + 1 : end;
        }
        // The number ends at the first character that cannot belong to it, so the line ending does
        // no harm; an empty field gives 0.
        const double price = std::strtod(fields[5], nullptr);

        // fromRawData points into the line buffer, which is not refilled before the next turn of
        // the loop.
        refSoc->lierUtf8(1, QByteArray::fromRawData(fields[0], lengths[0]));
        if (!refSoc->suivant())
            continue;
        const qint32 id = refSoc->entier(0);
        const qint32 articleId = refSoc->entier(1);
        const qint32 supplier = refSoc->entier(2);
        refSoc->terminer();
        article->lier(1, qint64(articleId));
        // Only the existence of the article matters; the selected column is not read.
        const bool known = article->suivant();
        article->terminer();
        if (!known)
            continue;

        // Other suppliers' prices go; the supplier's unit price changes.
        others.clear();
        // Rowid of the price to change, 0 while none is found. It must have type 1 and zero in the
        // other three columns, the same values the insert writes. With supplier 5, rows 10 (5,
        // unit price), 11 (5, type 2) and 12 (supplier 7) give own = 10, leave 11 alone and put 12
        // in others.
        qint32 own = 0;
        for (qint32 s : supplierIds) {
            prices->lier(1, qint64(s));
            prices->lier(2, qint64(articleId));
            while (prices->suivant()) {
                if (prices->entier(1) != supplier)
                    others.push_back(prices->entier(0));
                else if (own == 0 && prices->entier(2) == 1 && prices->entier(3) == 0 && prices->reel(4) == 0 &&
                         prices->entier(5) == 0)
                    own = prices->entier(0);
            }
        }
        // Deleted only now, from the collected rowids, so that the table does not change under the
        // query reading it.
        for (qint32 rowid : others) {
            remove->lier(1, qint64(rowid));
            run(*remove);
        }
        RequeteSqlite *write = own ? update : insert;
        if (own) {
            update->lier(1, price);
            update->lier(2, qint64(own));
        } else {
            insert->lier(1, qint64(supplier));
            insert->lier(2, qint64(articleId));
            insert->lier(3, price);
        }
        if (!run(*write))
            break;

        // The description in the language of creation.
        descriptions->lier(1, qint64(id));
        // The row of language 0 names the language of creation; the lowest rowid wins among
        // several. Rows 4 (language 0, created in 2), 5 and 9 (both language 2) give language = 2
        // and target = 5.
        qint32 creationRow = 0, target = 0;
        int language = 0;
        std::vector<std::pair<qint32, int>> rows;
        while (descriptions->suivant()) {
            const qint32 rowid = descriptions->entier(0);
            const int lang = descriptions->entier(1);
            // Kept for a second pass, as the row of language 0 may come after the one it points
            // to.
            rows.emplace_back(rowid, lang);
            if (lang == 0 && (creationRow == 0 || rowid < creationRow)) {
                creationRow = rowid;
                language = descriptions->entier(2);
            }
        }
        for (const auto &[rowid, lang] : rows)
            if (language != 0 && lang == language && (target == 0 || rowid < target))
                target = rowid;
        // Without a language of creation, or a row in it, the descriptions stay as they are.
        if (target != 0) {
            describe->lierUtf8(1, QByteArray::fromRawData(fields[2], lengths[2]));
            describe->lier(2, qint64(target));
            run(*describe);
        }
    }
    std::fclose(list);
    if (!exec(st.db, "COMMIT"))
        return -1;
    // Read after the commit, so its writing is counted; closing the database is not.
    return clock.elapsed() / 1000.0;
}
