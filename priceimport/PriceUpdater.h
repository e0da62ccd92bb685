// Matching of price records against the parameter database and the price
// updates: the company reference (or the supplier's reference) gives the
// article and its supplier, decor and price-class texts give their ids
// through their descriptions, then the article's purchase price, the
// supplier's reference, the description and glazing prices are written.
//
// Called by the import driver: OuvrirTables once, TraiterReference per
// record, valider() at the driver's commit points, fermer() at the end.
//
// The lookup tables are read once into memory (as the original snapshot and
// dynaset recordsets read whole tables) and indexed, so a price list of
// 100,000 records is one hash lookup per value, not one table scan. Texts
// compare whole and without case, a quote being an ordinary character. The
// tables this run writes (article prices, supplier references) are kept in
// step with every write.
//
// An empty or blank reference never matches: null texts of the tables read
// as "", and "" must not find whichever row has no text.
//
// Writes happen inside a transaction that the driver commits every few
// thousand records: an interrupted run keeps what was committed. Each
// record's writes stand inside a savepoint of their own, so that a record
// the engine refuses (a text longer than its field's declared width) is
// undone whole, tables in memory included, and listed with the engine's text
// instead of being half written. A write that another program's lock holds
// up asks Retry or Cancel; any other database error shows "Erreur " with its
// number and ends the program (the pending transaction is then rolled back).
#pragma once

#include "platform/JetDatabase.h"
#include "priceimport/PriceLists.h"
#include "priceimport/PriceRecord.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace priceimport {

// Error codes of a database source's error rows: reference not found (or
// empty), decor, price class, unreadable price, value refused by the engine.
inline constexpr int ErreurReference = 1, ErreurDecor = 2, ErreurClasse = 3, ErreurPrix = 4, ErreurLongueur = 5;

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

    // Reads the lookup tables of the open parameter database.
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

    // Commits the writes made so far.
    void valider();
    // Commits and forgets the tables.
    void fermer();

    const QSet<qint32> &articlesTraites() const { return m_traites; }

private:
    struct RefSociete {
        qint32 id = 0, article = 0, fournisseur = 0;
    };
    struct Article {
        qint32 decorImpose = 0;
    };
    struct ArtPrix {
        qint64 rowid = 0;
        qint32 fournisseur = 0, classe = 0;
        int type = 0, venduPar = 0;
        double conditionnement = 0;
    };
    struct RefFourn {
        qint64 rowid = 0;
        qint32 fournisseur = 0, article = 0, ptrId = 0;
        bool parClasse = false;
        QString texte;
    };
    using CleRefFourn = std::tuple<qint32, qint32, qint32, bool>;

    void traiterArticle(const EnregistrementPrix &r, float prix);
    void traiterVitrage(const EnregistrementPrix &r, float prix);
    void listerNonTrouve(const EnregistrementPrix &r, float prix);
    void listerManque(const QString &text, const QString &message, int code);
    void viderAutresFournisseurs(qint32 article, qint32 fournisseur);
    void ecrirePrix(qint32 article, qint32 fournisseur, qint32 classe, float prix);
    void ecrireRefFournisseur(qint32 fournisseur, qint32 article, qint32 ptrId, bool parClasse, const QString &text);
    void ecrireDescription(qint32 idRefSoc, const QString &description);
    void indexerTexte(int row);
    void changerTexte(int row, const QString &text);
    QSqlQuery &requete(const QString &sql);
    void executer(QSqlQuery &query);
    void executerRequete(QSqlQuery &query);
    void terminerEnregistrement();
    void annulerEnregistrement();

    platform::DatabasePtr m_db;
    QHash<QString, RefSociete> m_refSoc;        // text of the reference -> first row
    QHash<qint32, qint32> m_fournisseurArticle; // article -> default supplier of its first reference
    QHash<qint32, int> m_typeTrtRef;            // supplier -> how it keys its references
    QHash<qint32, qint32> m_classeDecor;        // decor -> its price class
    QHash<qint32, Article> m_articles;
    QHash<QString, qint32> m_nomsDecor, m_nomsClasse; // description -> first id
    QHash<qint32, int> m_langueCreation;              // company reference -> language of its description
    QHash<qint32, std::vector<ArtPrix>> m_prix;       // article -> its price rows
    std::vector<RefFourn> m_refFourn;                 // in the order of their texts, new rows last
    QHash<QString, std::vector<int>> m_refFournTexte; // text -> rows, in that order
    std::map<CleRefFourn, int> m_refFournCle;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_requetes;

    qint32 m_dernierArticleVide = 0; // the article whose other suppliers' prices went last
    QSet<qint32> m_traites;
    int m_refuses = 0;

    // The record being written: its savepoint is open, and these undo its
    // changes to the tables in memory, last first, when the engine refuses it.
    bool m_pointOuvert = false;
    std::vector<std::function<void()>> m_annulations;
};

// The text a lookup compares: the whole value without case.
QString cleTexte(const QString &text);

// A number as the lists show it: at most 7 significant digits, the locale's
// decimal separator.
QString texteNombre(float value);

} // namespace priceimport
