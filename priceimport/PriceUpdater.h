// Matching of price records against the parameter database and the price
// updates: the company reference (or the supplier's reference) gives the
// article and its supplier, decor and price-class texts give their ids
// through their descriptions, then the article's purchase price, the
// supplier's reference, the description and glazing prices are written.
//
// Called by the import driver: OuvrirTables once, TraiterReference per
// record, valider() at the driver's commit points, fermer() at the end.
//
// Each record looks up what it needs in the file itself, through the tables'
// indexes and statements prepared once on the connection's SQLite handle, so
// the time and memory of a run follow its records, not the size of the
// tables. Where the file has no index for a lookup (supplier reference
// texts, the default supplier of an article) a temporary table of the
// connection serves as one, filled when a record first needs it and kept in
// step with this run's writes; the few decor and price-class names are read
// once when a record first names one.
//
// Texts compare whole and without case (CleTexte.h), a quote being an
// ordinary character; of several rows with the same text, the first in the
// order of the texts (then of the rows) is the one found, as when the tables
// were read whole in that order. An empty or blank reference never matches:
// null texts read as "", and "" must not find whichever row has no text.
//
// Records are processed in batches, each one transaction that the driver
// commits at its commit points: an interrupted run keeps what was committed.
// A batch takes the file's write lock before its first record reads anything,
// so that two imports into one file at once never both add the price row of
// one key: the second waits for the first's commit, then reads what the first
// wrote. Every statement held up by another program's lock (the batch's start
// by another writer, its commit by a program that reads) waits alike: the
// status bar says so, up to AttenteLotMax, after which the wait asks Retry or
// Cancel. Each record's writes
// stand inside a savepoint of their own, so that a record the engine refuses
// (a text longer than its field's declared width) is undone whole, the
// temporary tables included, and listed with the engine's text instead of
// being half written. Any other database error shows "Erreur " with its
// number and ends the program. A run that ends on a failure (a full disk, a write
// error, Cancel) first rolls its open batch back and reads the file again, so
// that the file alone is whole, holds the prices of the last commit, and no
// journal is left for another user's run to play back.
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/RequeteSqlite.h"
#include "priceimport/CleTexte.h"
#include "priceimport/PriceLists.h"
#include "priceimport/PriceRecord.h"

#include <QElapsedTimer>
#include <QHash>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace priceimport {

// Error codes of a database source's error rows: reference not found (or
// empty), decor, price class, unreadable price, value refused by the engine.
inline constexpr int ErreurReference = 1, ErreurDecor = 2, ErreurClasse = 3, ErreurPrix = 4, ErreurLongueur = 5;

// How long a statement waits for the parameter database that another program
// holds (writing, or reading while the batch commits), in ms, and what the
// status bar says meanwhile.
inline constexpr qint64 AttenteLotMax = 30000;
inline const QString AttenteLotTexte =
    QStringLiteral("Base des paramètres en cours de mise à jour par un autre programme : attente...");

class MiseAJourPrix
{
public:
    // Where the matching reports: the reference being processed (status bar),
    // the lists, and a database source's error rows (empty for other sources).
    std::function<void(const QString &reference)> afficher;
    ListesImport *listes = nullptr;
    std::function<void(int code, const QString &text)> ecrireErreur;

    MiseAJourPrix();
    ~MiseAJourPrix();

    // Prepares the lookups on the open parameter database (a desktop file).
    void OuvrirTables(const platform::DatabasePtr &parametres);

    // Processes one record. False when the record was not processed because
    // its price is not a number or the engine refused one of its values (it
    // is then listed with the reason and nothing of it is written).
    bool TraiterReference(const EnregistrementPrix &record);

    // Lists a record that is not processed: its values and the reason in
    // "NonTrouve.txt", and an error row `code` for a database source.
    void ListerRefus(const EnregistrementPrix &record, const QString &raison, int code);

    // Records of this run that the engine refused.
    int refuses() const { return m_refuses; }

    // Lists in "NonInterface.txt" every company reference whose article no
    // record of this run touched.
    void ArticlesNonTrouves();

    // Commits the writes made so far; the next record starts a new batch.
    void valider();
    // Commits and lets the database go.
    void fermer();

private:
    struct RefSociete {
        qint32 id = 0, article = 0, fournisseur = 0;
        qint32 decorImpose = 0;    // of its article
        bool articleConnu = false; // the article has a row
    };
    // The supplier's price row that a new price changes, when known.
    struct PrixExistant {
        bool connu = false, trouve = false;
        qint64 rowid = 0;
    };

    void traiterArticle(const EnregistrementPrix &r, float prix);
    void traiterVitrage(const EnregistrementPrix &r, float prix);
    void listerNonTrouve(const EnregistrementPrix &r, float prix);
    void listerManque(const QString &text, const QString &message, int code);
    PrixExistant viderAutresFournisseurs(qint32 article, qint32 fournisseur, qint32 classe);
    void ecrirePrix(qint32 article, qint32 fournisseur, qint32 classe, float prix, PrixExistant existant);
    void ecrireRefFournisseur(qint32 fournisseur, qint32 article, qint32 ptrId, bool parClasse, const QString &text);
    void ecrireDescription(qint32 idRefSoc, const QString &description);

    // Lookups; false (or 0) when nothing matches.
    bool trouverRefSociete(const QString &reference, RefSociete &found);
    bool trouverRefFournisseur(const QString &text, qint32 &article, qint32 &ptrId, bool &parClasse);
    qint32 fournisseurArticle(qint32 article);
    const qint32 *idParNom(const QHash<QString, qint32> &noms, const QString &text);
    bool valeurParId(const char *sql, qint32 id, qint32 &value);
    void ouvrirRefFournisseurs();
    void lireFournisseursPrix();
    void ajouterFournisseurPrix(qint32 fournisseur);

    platform::RequeteSqlite &requete(const char *sql);
    // Begins the batch's transaction, holding the write lock, when none is
    // open; rereads what the run keeps of the tables when another program
    // has written the file since the last batch.
    void ouvrirLot();
    // Forgets what the run keeps of the tables (names, the temporary tables
    // being filled), to be read again when needed; the temporary tables
    // themselves are dropped by the caller. The run's own state (the article
    // last emptied, the articles touched) is not a reading and stays.
    void oublierLectures();
    // Writes (and reads among a record's writes): inside the transaction
    // and the record's savepoint. True while the statement gives a row.
    bool executer(platform::RequeteSqlite &query);
    // Any statement, as it stands; then scripts of several statements. A
    // statement another program's lock holds up is tried again, said in the
    // status bar, until AttenteLotMax has passed, then asks Retry or Cancel.
    bool executerRequete(platform::RequeteSqlite &query);
    void executerScript(const char *sql);
    // Whether a failure is a lock still to be waited for, the wait having
    // begun at `attente` (started on the first lock).
    bool attendreVerrou(const platform::DbError &error, QElapsedTimer &attente);
    // After a failure: a refused value undoes the record, a lock asks Retry
    // (returns) or Cancel; anything else is said and ends the program.
    void reessayer(platform::DbError error);
    // Rolls the open batch back, so that a run that fails leaves the file
    // whole and as the last commit left it, with no journal to play back.
    void annulerLot();
    void terminerEnregistrement();
    void annulerEnregistrement();
    void oublierRequetes();

    platform::DatabasePtr m_db;
    sqlite3 *m_handle = nullptr;
    std::map<const char *, std::unique_ptr<platform::RequeteSqlite>> m_requetes;

    // Decor and price-class names (description -> first id), read when a
    // record first names one.
    QHash<QString, qint32> m_nomsDecor, m_nomsClasse;
    bool m_nomsLus = false;
    // The temporary tables of supplier references and of articles' default
    // suppliers are filled.
    bool m_refFournOuvertes = false, m_fournisseursArticlesLus = false;
    // The suppliers of article prices (a superset: every supplier id that
    // tbl_ArtPrix holds), under each of which an article's prices are sought.
    std::vector<qint32> m_fournisseursPrix;

    qint32 m_dernierArticleVide = 0; // the article whose other suppliers' prices went last
    // The articles that records of this run touched, in the order met;
    // sorted without repeats up to m_traitesTries, so that a list naming the
    // same articles again and again keeps it at most twice their number.
    std::vector<qint32> m_traites;
    std::size_t m_traitesTries = 0;
    void noterTraite(qint32 article);
    void trierTraites();
    int m_refuses = 0;

    bool m_lotOuvert = false;
    qint64 m_versionDonnees = -1; // the file's data version at the last batch's start

    // The record being written: its savepoint is open, and these undo its
    // changes to the state kept here, last first, when the engine refuses it.
    bool m_pointOuvert = false;
    std::vector<std::function<void()>> m_annulations;
};

// A number as the lists show it: at most 7 significant digits, the locale's
// decimal separator.
QString texteNombre(float value);

} // namespace priceimport
