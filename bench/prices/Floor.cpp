#include "Floor.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

struct Statements {
    sqlite3 *db = nullptr;
    std::vector<sqlite3_stmt *> all;

    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
            return nullptr;
        }
        all.push_back(s);
        return s;
    }
    ~Statements()
    {
        for (sqlite3_stmt *s : all)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

bool exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
    return false;
}

} // namespace

double runFloor(const QString &database, const QString &listPath)
{
    QElapsedTimer clock;
    clock.start();
    Statements st;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &st.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: cannot open %s\n", qPrintable(database));
        return -1;
    }
    sqlite3_stmt *refSoc = st.prepare("SELECT IdRefSoc, PtrIdArticle, PtrIdFournDefaut FROM tbl_RefSociete "
                                      "WHERE tRefSoc = ?1 ORDER BY tRefSoc, rowid LIMIT 1");
    sqlite3_stmt *article = st.prepare("SELECT PtrIdDecorImpose FROM tbl_Article WHERE IdArticle = ?1");
    sqlite3_stmt *suppliers = st.prepare("SELECT DISTINCT PtrIdFournisseur FROM tbl_ArtPrix");
    sqlite3_stmt *prices =
        st.prepare("SELECT rowid, PtrIdFournisseur, oTypePrix, PtrIdClsPrix, sConditionnement, iVenduPar "
                   "FROM tbl_ArtPrix WHERE PtrIdFournisseur = ?1 AND PtrIdArticle = ?2");
    sqlite3_stmt *remove = st.prepare("DELETE FROM tbl_ArtPrix WHERE rowid = ?1");
    sqlite3_stmt *update = st.prepare("UPDATE tbl_ArtPrix SET sPrix = ?1 WHERE rowid = ?2");
    sqlite3_stmt *insert = st.prepare("INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, "
                                      "PtrIdClsPrix, sConditionnement, iVenduPar, sPrix) VALUES (?1, ?2, 1, 0, 0, 0, ?3)");
    sqlite3_stmt *descriptions =
        st.prepare("SELECT rowid, oLangue, oLangueCreation FROM tbl_DescId WHERE tOrigine = 'RS' AND Id = ?1");
    sqlite3_stmt *describe = st.prepare("UPDATE tbl_DescId SET tDescription = ?1 WHERE rowid = ?2");
    if (!refSoc || !article || !suppliers || !prices || !remove || !update || !insert || !descriptions || !describe)
        return -1;

    std::vector<sqlite3_int64> supplierIds;
    while (sqlite3_step(suppliers) == SQLITE_ROW)
        supplierIds.push_back(sqlite3_column_int64(suppliers, 0));
    sqlite3_reset(suppliers);

    FILE *list = std::fopen(QFile::encodeName(listPath).constData(), "rb");
    if (!list || !exec(st.db, "BEGIN")) {
        if (list)
            std::fclose(list);
        return -1;
    }
    char line[4096];
    std::vector<sqlite3_int64> others;
    while (std::fgets(line, sizeof line, list)) {
        // reference;supplier reference;description;decor;class;price
        const char *fields[6] = {};
        int lengths[6] = {};
        char *p = line;
        for (int i = 0; i < 6; ++i) {
            fields[i] = p;
            char *end = p + std::strcspn(p, ";\r\n");
            lengths[i] = int(end - p);
            p = *end == ';' ? end + 1 : end;
        }
        const double price = std::strtod(fields[5], nullptr);

        sqlite3_bind_text(refSoc, 1, fields[0], lengths[0], SQLITE_STATIC);
        if (sqlite3_step(refSoc) != SQLITE_ROW) {
            sqlite3_reset(refSoc);
            continue;
        }
        const sqlite3_int64 id = sqlite3_column_int64(refSoc, 0);
        const sqlite3_int64 articleId = sqlite3_column_int64(refSoc, 1);
        const sqlite3_int64 supplier = sqlite3_column_int64(refSoc, 2);
        sqlite3_reset(refSoc);
        sqlite3_bind_int64(article, 1, articleId);
        const bool known = sqlite3_step(article) == SQLITE_ROW;
        sqlite3_reset(article);
        if (!known)
            continue;

        // Other suppliers' prices go; the supplier's unit price changes.
        others.clear();
        sqlite3_int64 own = 0;
        for (sqlite3_int64 s : supplierIds) {
            sqlite3_bind_int64(prices, 1, s);
            sqlite3_bind_int64(prices, 2, articleId);
            while (sqlite3_step(prices) == SQLITE_ROW) {
                if (sqlite3_column_int64(prices, 1) != supplier)
                    others.push_back(sqlite3_column_int64(prices, 0));
                else if (own == 0 && sqlite3_column_int64(prices, 2) == 1 && sqlite3_column_int64(prices, 3) == 0 &&
                         sqlite3_column_double(prices, 4) == 0 && sqlite3_column_int64(prices, 5) == 0)
                    own = sqlite3_column_int64(prices, 0);
            }
            sqlite3_reset(prices);
        }
        for (sqlite3_int64 rowid : others) {
            sqlite3_bind_int64(remove, 1, rowid);
            sqlite3_step(remove);
            sqlite3_reset(remove);
        }
        sqlite3_stmt *write = own ? update : insert;
        if (own) {
            sqlite3_bind_double(update, 1, price);
            sqlite3_bind_int64(update, 2, own);
        } else {
            sqlite3_bind_int64(insert, 1, supplier);
            sqlite3_bind_int64(insert, 2, articleId);
            sqlite3_bind_double(insert, 3, price);
        }
        if (sqlite3_step(write) != SQLITE_DONE) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(st.db));
            break;
        }
        sqlite3_reset(write);

        // The description in the language of creation.
        sqlite3_bind_int64(descriptions, 1, id);
        sqlite3_int64 creationRow = 0, target = 0;
        int language = 0;
        std::vector<std::pair<sqlite3_int64, int>> rows;
        while (sqlite3_step(descriptions) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(descriptions, 0);
            const int lang = sqlite3_column_int(descriptions, 1);
            rows.emplace_back(rowid, lang);
            if (lang == 0 && (creationRow == 0 || rowid < creationRow)) {
                creationRow = rowid;
                language = sqlite3_column_int(descriptions, 2);
            }
        }
        sqlite3_reset(descriptions);
        for (const auto &[rowid, lang] : rows)
            if (language != 0 && lang == language && (target == 0 || rowid < target))
                target = rowid;
        if (target != 0) {
            sqlite3_bind_text(describe, 1, fields[2], lengths[2], SQLITE_STATIC);
            sqlite3_bind_int64(describe, 2, target);
            sqlite3_step(describe);
            sqlite3_reset(describe);
        }
    }
    std::fclose(list);
    if (!exec(st.db, "COMMIT"))
        return -1;
    return clock.elapsed() / 1000.0;
}
