#include "priceimport/PriceUpdater.h"

#include "framework/StartupState.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "priceimport/FonctionsSql.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <charconv>

namespace priceimport {

using platform::erreurSqlite;
using platform::RequeteSqlite;

namespace {

// A write the engine refused: the record is undone and listed.
struct RefusMoteur {
    QString texte;
};

// A single-precision value stored as the double of its shortest decimal
// form, so that 13.1 reads back as 13.1 in any query, not 13.1000003814697.
double simple(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double stored = value;
    std::from_chars(text, written.ptr, stored);
    return stored;
}

// Spellings looked up at once before a key's prefix is scanned instead.
constexpr int kEcrituresMax = 64;

// Company references: the first row of a text, in the order of the texts
// (the index) then of the rows, with its article's imposed decor (and
// whether the article has a row).
#define NOX_REFSOC_ARTICLE                                                                                             \
    "SELECT r.IdRefSoc, r.PtrIdArticle, r.PtrIdFournDefaut, a.PtrIdDecorImpose, a.rowid IS NOT NULL "                  \
    "FROM tbl_RefSociete AS r LEFT JOIN tbl_Article AS a ON a.IdArticle = r.PtrIdArticle "
const char kRefSocTexte[] = NOX_REFSOC_ARTICLE "WHERE r.tRefSoc = ?1 ORDER BY r.tRefSoc, r.rowid LIMIT 1";
const char kRefSocTextes[] =
    NOX_REFSOC_ARTICLE "WHERE r.tRefSoc IN (SELECT value FROM json_each(?1)) ORDER BY r.tRefSoc, r.rowid LIMIT 1";
#undef NOX_REFSOC_ARTICLE
const char kRefSocPrefixe[] = "SELECT tRefSoc FROM tbl_RefSociete WHERE tRefSoc >= ?1 AND tRefSoc < ?2 "
                              "ORDER BY tRefSoc, rowid";

// Supplier references in the order the run found them: by text, rows added
// by the run last; a row keeps its place when its text changes.
const char kRefFournCreer[] =
    "DROP TABLE IF EXISTS temp.nox_prix_reffourn;"
    "CREATE TEMP TABLE nox_prix_reffourn (pos INTEGER PRIMARY KEY, rid INTEGER, cle TEXT, fourn INTEGER, "
    "article INTEGER, ptrid INTEGER, parclasse INTEGER);"
    "INSERT INTO temp.nox_prix_reffourn (rid, cle, fourn, article, ptrid, parclasse) "
    "SELECT rowid, nox_prix_cle(tRefFournisseur), nox_prix_entier(PtrIdFournisseur), nox_prix_entier(PtrIdArticle), "
    "nox_prix_entier(PtrId), nox_prix_vrai(bTypeIdClsPrix) FROM main.tbl_ArtRefFourn ORDER BY tRefFournisseur;"
    "CREATE INDEX temp.nox_prix_reffourn_cle ON nox_prix_reffourn (cle, pos);"
    "CREATE INDEX temp.nox_prix_reffourn_ids ON nox_prix_reffourn (fourn, article, ptrid, parclasse, pos);";
const char kRefFournTexte[] =
    "SELECT article, ptrid, parclasse FROM temp.nox_prix_reffourn WHERE cle = ?1 ORDER BY pos LIMIT 1";
const char kRefFournIds[] = "SELECT pos, rid FROM temp.nox_prix_reffourn WHERE fourn = ?1 AND article = ?2 "
                            "AND ptrid = ?3 AND parclasse = ?4 ORDER BY pos LIMIT 1";
const char kRefFournChanger[] = "UPDATE tbl_ArtRefFourn SET tRefFournisseur = ?1 WHERE rowid = ?2";
const char kRefFournSuivre[] = "UPDATE temp.nox_prix_reffourn SET cle = nox_prix_cle(?1) WHERE pos = ?2";
const char kRefFournAjouter[] = "INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix, "
                                "tRefFournisseur) VALUES (?1, ?2, ?3, ?4, ?5)";
const char kRefFournAjouterSuivi[] = "INSERT INTO temp.nox_prix_reffourn (rid, cle, fourn, article, ptrid, parclasse) "
                                     "VALUES (?1, nox_prix_cle(?2), ?3, ?4, ?5, ?6)";

// The default supplier of an article: that of its first company reference.
const char kFournArticleCreer[] =
    "DROP TABLE IF EXISTS temp.nox_prix_fournarticle;"
    "CREATE TEMP TABLE nox_prix_fournarticle (article INTEGER PRIMARY KEY, fourn INTEGER);"
    "INSERT OR IGNORE INTO temp.nox_prix_fournarticle (article, fourn) "
    "SELECT nox_prix_entier(PtrIdArticle), nox_prix_entier(PtrIdFournDefaut) FROM main.tbl_RefSociete "
    "ORDER BY tRefSoc;";
const char kFournArticle[] = "SELECT fourn FROM temp.nox_prix_fournarticle WHERE article = ?1";

const char kTemporairesOublier[] =
    "DROP TABLE IF EXISTS temp.nox_prix_reffourn; DROP TABLE IF EXISTS temp.nox_prix_fournarticle;";

const char kTypeTrtRef[] = "SELECT oTypeTrtRef FROM tbl_Fournisseur WHERE IdFournisseur = ?1";
const char kClasseDecor[] = "SELECT PtrIdClsPrix FROM tbl_Decor WHERE IdDecor = ?1";
const char kDecorImpose[] = "SELECT PtrIdDecorImpose FROM tbl_Article WHERE IdArticle = ?1";
// The descriptions of a company reference, every language (a handful).
const char kDescriptions[] = "SELECT rowid, oLangue, oLangueCreation FROM tbl_DescId WHERE tOrigine = 'RS' AND Id = ?1";
const char kNoms[] = "SELECT Id, tDescription FROM tbl_DescId WHERE (tOrigine = ?1 AND oLangue <> 0) "
                     "ORDER BY tDescription";

// Article prices. The price index leads with the supplier, so an article's
// rows are sought under each supplier that holds prices.
const char kFournisseurPrixPremier[] = "SELECT min(PtrIdFournisseur) FROM tbl_ArtPrix";
const char kFournisseurPrixSuivant[] = "SELECT PtrIdFournisseur FROM tbl_ArtPrix WHERE PtrIdFournisseur > ?1 "
                                       "ORDER BY PtrIdFournisseur LIMIT 1";
const char kPrixArticle[] = "SELECT rowid, PtrIdFournisseur, oTypePrix, PtrIdClsPrix, sConditionnement, iVenduPar "
                            "FROM tbl_ArtPrix WHERE PtrIdFournisseur = ?1 AND PtrIdArticle = ?2";
const char kPrixFournisseur[] = "SELECT rowid, oTypePrix, PtrIdClsPrix, sConditionnement, iVenduPar FROM tbl_ArtPrix "
                                "WHERE PtrIdFournisseur = ?1 AND PtrIdArticle = ?2 AND oTypePrix = 1 "
                                "AND PtrIdClsPrix = ?3 ORDER BY rowid";
const char kPrixSupprimer[] = "DELETE FROM tbl_ArtPrix WHERE rowid = ?1";
const char kPrixChanger[] = "UPDATE tbl_ArtPrix SET sPrix = ?1 WHERE rowid = ?2";
const char kPrixAjouter[] = "INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, PtrIdClsPrix, "
                            "sConditionnement, iVenduPar, sPrix) VALUES (?1, ?2, 1, ?3, 0, 0, ?4)";

const char kVitrageLire[] = "SELECT rowid, sPrix1, sPrixForfait1, sSurfForfait1, sSurfForfait2, sPrixForfait2 "
                            "FROM tbl_RempPrix WHERE PtrIdFournisseur = ?1 AND PtrIdRefSoc = ?2 ORDER BY rowid LIMIT 1";
const char kVitrageAjouter[] = "INSERT INTO tbl_RempPrix (PtrIdFournisseur, PtrIdRefSoc) VALUES (?1, ?2)";
const char kVitrageChanger[] = "UPDATE tbl_RempPrix SET sPrix1 = ?1, sPrixForfait1 = ?2, sPrixForfait2 = ?3 "
                               "WHERE rowid = ?4";
const char kDescription[] = "UPDATE tbl_DescId SET tDescription = ?1 WHERE rowid = ?2";

// A batch's transaction takes the file's write lock before its first read:
// what a record reads to choose between changing a row and adding one stays
// true until it writes, and another import of the same prices waits for the
// commit instead of adding the same rows a second time.
const char kLotOuvrir[] = "BEGIN IMMEDIATE";
const char kLotValider[] = "COMMIT";
const char kLotAnnuler[] = "ROLLBACK";
// A read of the file: the engine plays back a journal its failed batch left.
const char kRelireFichier[] = "SELECT count(*) FROM sqlite_schema";
// Changes when another connection has committed to the file since.
const char kVersionDonnees[] = "PRAGMA data_version";

const char kPointOuvrir[] = "SAVEPOINT enregistrement";
const char kPointLiberer[] = "RELEASE enregistrement";
const char kPointAnnuler[] = "ROLLBACK TO enregistrement";

} // namespace

QString texteNombre(float value)
{
    QString t = QString::number(double(value), 'g', 7);
    if (framework::SeparateurDecimal != '.')
        t.replace('.', framework::SeparateurDecimal);
    return t;
}

MiseAJourPrix::MiseAJourPrix() = default;

MiseAJourPrix::~MiseAJourPrix()
{
    annulerLot();
}

void MiseAJourPrix::oublierRequetes()
{
    // Before the connection can close: a statement left prepared keeps it.
    m_requetes.clear();
}

void MiseAJourPrix::OuvrirTables(const platform::DatabasePtr &parametres)
{
    oublierRequetes();
    m_db = parametres;
    m_handle = m_db ? m_db->nativeHandle() : nullptr;
    if (!m_handle)
        throw platform::DbException(platform::EngineFailure,
                                    QStringLiteral("The price import needs the parameter database's own file."));
    if (!enregistrerFonctionsPrix(m_handle))
        throw platform::DbException(erreurSqlite(m_handle, 0));
    if (platform::DbError error; !platform::executerScript(m_handle, kTemporairesOublier, &error))
        throw platform::DbException(platform::EngineFailure, error.description);
    oublierLectures();
    m_dernierArticleVide = 0;
    m_traites.clear();
    m_traitesTries = 0;
    m_refuses = 0;
    m_lotOuvert = false;
    m_versionDonnees = -1; // the first batch reads what it needs
}

void MiseAJourPrix::ouvrirLot()
{
    if (m_lotOuvert)
        return;
    executerRequete(requete(kLotOuvrir));
    m_lotOuvert = true;

    // What this run keeps of the tables between batches is read again when
    // another program has written the file in the meantime: a supplier whose
    // first prices it added, supplier references, names. What the run keeps
    // of its own records (the article last emptied, the articles touched) is
    // no copy of a table and stays: another program's commit changes none of it.
    RequeteSqlite &version = requete(kVersionDonnees);
    // No version read (no row): every batch then reads the tables again.
    const qint64 versionDonnees = executerRequete(version) ? version.valeur(0).toLongLong() : -1;
    version.terminer();
    if (versionDonnees >= 0 && versionDonnees == m_versionDonnees)
        return;
    m_versionDonnees = versionDonnees;
    if (m_refFournOuvertes || m_fournisseursArticlesLus)
        executerScript(kTemporairesOublier);
    oublierLectures();
    lireFournisseursPrix();
}

void MiseAJourPrix::oublierLectures()
{
    m_nomsDecor.clear();
    m_nomsClasse.clear();
    m_nomsLus = m_refFournOuvertes = m_fournisseursArticlesLus = false;
}

void MiseAJourPrix::annulerLot()
{
    // Every statement goes first: a prepared one holds the pages that the
    // rollback must let go.
    oublierRequetes();
    m_pointOuvert = false;
    m_annulations.clear();
    if (!m_handle || !m_lotOuvert)
        return;
    m_lotOuvert = false;
    // The engine may have rolled the batch back itself on the error: the
    // rollback then finds no transaction, which is no failure. A failed
    // write (a full disk) can leave the engine unable to roll back until the
    // file is read again: the read plays the journal back into the file,
    // which is then whole and as it was, and removes the journal.
    platform::executerScript(m_handle, kLotAnnuler);
    if (platform::DbError error; !platform::executerScript(m_handle, kRelireFichier, &error))
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("Le lot de prix en cours n'a pas pu être annulé dans le fichier %1 : il "
                                             "le sera par le prochain programme qui l'ouvre en écriture.\nErreur ")
                                      .arg(m_db ? m_db->path() : QString()) +
                                  error.hexNumber() + QLatin1Char('\n') + error.description);
}

void MiseAJourPrix::valider()
{
    if (!m_lotOuvert)
        return;
    // A commit that a reader holds up waits as the batch's start waits for
    // another writer, then asks Retry or Cancel; the batch stays open until
    // it is through.
    executerRequete(requete(kLotValider));
    m_lotOuvert = false;
}

void MiseAJourPrix::fermer()
{
    valider();
    oublierRequetes();
    m_db.reset();
    m_handle = nullptr;
}

RequeteSqlite &MiseAJourPrix::requete(const char *sql)
{
    auto &slot = m_requetes[sql];
    if (!slot)
        slot = std::make_unique<RequeteSqlite>(m_handle, sql);
    return *slot;
}

bool MiseAJourPrix::executer(RequeteSqlite &query)
{
    ouvrirLot();
    if (!m_pointOuvert) {
        executerRequete(requete(kPointOuvrir));
        m_pointOuvert = true;
    }
    return executerRequete(query);
}

bool MiseAJourPrix::attendreVerrou(const platform::DbError &error, QElapsedTimer &attente)
{
    if (!error.isLocked())
        return false;
    if (!attente.isValid())
        attente.start();
    if (attente.elapsed() >= AttenteLotMax)
        return false;
    if (afficher)
        afficher(AttenteLotTexte);
    return true;
}

bool MiseAJourPrix::executerRequete(RequeteSqlite &query)
{
    QElapsedTimer attente;
    for (;;) {
        bool echec = false;
        const bool row = query.suivant(&echec);
        if (!echec)
            return row;
        if (attendreVerrou(query.erreur(), attente))
            continue;
        reessayer(query.erreur());
        attente.invalidate();
    }
}

void MiseAJourPrix::executerScript(const char *sql)
{
    QElapsedTimer attente;
    for (;;) {
        platform::DbError error;
        if (platform::executerScript(m_handle, sql, &error))
            return;
        if (attendreVerrou(error, attente))
            continue;
        reessayer(error);
        attente.invalidate();
    }
}

void MiseAJourPrix::reessayer(platform::DbError error)
{
    // `error` is a copy: the rollback below ends the statement that held it.
    if (error.number == platform::FieldTooSmall)
        throw RefusMoteur{error.description};
    if (error.isLocked()) {
        if (platform::showMessage(platform::programTitle(), error.description, platform::MsgRetryCancel) ==
            platform::AnswerRetry)
            return;
        annulerLot();
    } else {
        // The batch goes before the message, which may wait long for its
        // reader: the file is then whole, as it was, for every other user.
        annulerLot();
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("Erreur ") + error.hexNumber() + QLatin1Char('\n') + error.description);
    }
    platform::endProgram(1);
}

bool MiseAJourPrix::TraiterReference(const EnregistrementPrix &r)
{
    if (afficher)
        afficher(r.reference);
    float prix = 0;
    if (!lirePrix(r.prix, prix)) {
        // A price that is not a number must not become part of one.
        ListerRefus(r, QStringLiteral("Prix illisible"), ErreurPrix);
        return false;
    }
    const bool vitrage = r.referenceFournisseur.toUpper() == QLatin1String("VITRAGE");
    if (referenceVide(r.reference) && (vitrage || referenceVide(r.referenceFournisseur))) {
        ListerRefus(r, RaisonReferenceVide, ErreurReference);
        return true;
    }
    ouvrirLot();
    try {
        if (vitrage)
            traiterVitrage(r, prix);
        else
            traiterArticle(r, prix);
    } catch (const RefusMoteur &refus) {
        annulerEnregistrement();
        ++m_refuses;
        ListerRefus(r, refus.texte, ErreurLongueur);
        return false;
    }
    terminerEnregistrement();
    return true;
}

void MiseAJourPrix::ListerRefus(const EnregistrementPrix &r, const QString &raison, int code)
{
    const QString values = r.reference + ListesImport::Separateur + r.referenceFournisseur + ListesImport::Separateur +
                           r.description + ListesImport::Separateur + r.prix;
    listes->ajouterNonTrouve(values + ListesImport::Separateur + raison);
    if (ecrireErreur)
        ecrireErreur(code, r.reference + '/' + r.referenceFournisseur + '/' + r.description + '/' + r.prix +
                               QStringLiteral(": ") + raison);
}

void MiseAJourPrix::terminerEnregistrement()
{
    m_annulations.clear();
    if (!m_pointOuvert)
        return;
    m_pointOuvert = false;
    executerRequete(requete(kPointLiberer));
}

void MiseAJourPrix::annulerEnregistrement()
{
    if (m_pointOuvert) {
        m_pointOuvert = false;
        executerRequete(requete(kPointAnnuler));
        executerRequete(requete(kPointLiberer));
    }
    for (auto it = m_annulations.rbegin(); it != m_annulations.rend(); ++it)
        (*it)();
    m_annulations.clear();
}

bool MiseAJourPrix::trouverRefSociete(const QString &reference, RefSociete &found)
{
    if (referenceVide(reference))
        return false;
    bool entier = true;
    QStringList spellings = ecrituresSansCasse(reference, kEcrituresMax, &entier);
    if (!entier) {
        // Too many spellings: scan the range of each spelling of a prefix
        // and keep the texts whose key is the reference's; their rows are
        // then looked up at once like the spellings of a shorter key.
        const QString key = cleTexte(reference);
        RequeteSqlite &scan = requete(kRefSocPrefixe);
        QSet<QString> texts;
        for (const QString &prefix : std::as_const(spellings)) {
            // Past every text that starts with the prefix: no UTF-8 byte is 0xFF.
            const QByteArray low = prefix.toUtf8();
            scan.lierUtf8(1, low);
            scan.lierUtf8(2, low + char('\xff'));
            while (executerRequete(scan)) {
                const QString text = scan.texte(0);
                if (cleTexte(text) == key)
                    texts.insert(text);
            }
        }
        spellings = QStringList(texts.cbegin(), texts.cend());
        if (spellings.isEmpty())
            return false;
    }
    RequeteSqlite *query;
    if (spellings.size() == 1) {
        query = &requete(kRefSocTexte);
        query->lier(1, spellings.first());
    } else {
        QJsonArray list;
        for (const QString &s : std::as_const(spellings))
            list.append(s);
        query = &requete(kRefSocTextes);
        query->lierUtf8(1, QJsonDocument(list).toJson(QJsonDocument::Compact));
    }
    const bool row = executerRequete(*query);
    if (row) {
        found.id = query->entier(0);
        found.article = query->entier(1);
        found.fournisseur = query->entier(2);
        found.decorImpose = query->entier(3);
        found.articleConnu = query->entier(4) != 0;
    }
    query->terminer();
    return row;
}

bool MiseAJourPrix::trouverRefFournisseur(const QString &text, qint32 &article, qint32 &ptrId, bool &parClasse)
{
    if (referenceVide(text))
        return false;
    ouvrirRefFournisseurs();
    RequeteSqlite &query = requete(kRefFournTexte);
    query.lier(1, cleTexte(text));
    const bool row = executerRequete(query);
    if (row) {
        article = query.entier(0);
        ptrId = query.entier(1);
        parClasse = query.entier(2) != 0;
    }
    query.terminer();
    return row;
}

void MiseAJourPrix::ouvrirRefFournisseurs()
{
    // Filled before the record's savepoint opens, so that undoing a record
    // never undoes the table itself.
    if (!m_refFournOuvertes)
        executerScript(kRefFournCreer);
    m_refFournOuvertes = true;
}

qint32 MiseAJourPrix::fournisseurArticle(qint32 article)
{
    if (!m_fournisseursArticlesLus)
        executerScript(kFournArticleCreer);
    m_fournisseursArticlesLus = true;
    qint32 fournisseur = 0;
    valeurParId(kFournArticle, article, fournisseur);
    return fournisseur;
}

bool MiseAJourPrix::valeurParId(const char *sql, qint32 id, qint32 &value)
{
    RequeteSqlite &query = requete(sql);
    query.lier(1, qint64(id));
    const bool row = executerRequete(query);
    if (row)
        value = query.entier(0);
    query.terminer();
    return row;
}

const qint32 *MiseAJourPrix::idParNom(const QHash<QString, qint32> &noms, const QString &text)
{
    if (!m_nomsLus) {
        m_nomsLus = true;
        for (auto [origin, names] : {std::pair{"DC", &m_nomsDecor}, std::pair{"CP", &m_nomsClasse}}) {
            RequeteSqlite &query = requete(kNoms);
            query.lier(1, QString::fromLatin1(origin));
            while (executerRequete(query)) {
                const QString key = cleTexte(query.texte(1));
                if (!names->contains(key))
                    names->insert(key, query.entier(0));
            }
        }
    }
    const auto it = noms.constFind(cleTexte(text));
    return it == noms.cend() ? nullptr : &*it;
}

void MiseAJourPrix::lireFournisseursPrix()
{
    // Every distinct supplier of the price index, one seek each.
    m_fournisseursPrix.clear();
    RequeteSqlite &first = requete(kFournisseurPrixPremier);
    QVariant value = executerRequete(first) ? first.valeur(0) : QVariant();
    first.terminer();
    RequeteSqlite &next = requete(kFournisseurPrixSuivant);
    while (value.isValid() && !value.isNull()) {
        if (value.typeId() == QMetaType::LongLong)
            m_fournisseursPrix.push_back(entier(value));
        next.lier(1, value);
        value = executerRequete(next) ? next.valeur(0) : QVariant();
        next.terminer();
    }
}

void MiseAJourPrix::ajouterFournisseurPrix(qint32 fournisseur)
{
    if (std::find(m_fournisseursPrix.begin(), m_fournisseursPrix.end(), fournisseur) != m_fournisseursPrix.end())
        return;
    m_fournisseursPrix.push_back(fournisseur);
}

void MiseAJourPrix::traiterArticle(const EnregistrementPrix &r, float prix)
{
    qint32 idRefSoc = 0, article = 0, fournisseur = 0, decor = 0, classe = 0;
    RefSociete refSoc;
    const bool parRefSoc = trouverRefSociete(r.reference, refSoc);
    if (parRefSoc) {
        idRefSoc = refSoc.id;
        article = refSoc.article;
        fournisseur = refSoc.fournisseur;
    } else {
        refSoc.articleConnu = false;
        const QString text = referenceVide(r.referenceFournisseur) ? r.reference : r.referenceFournisseur;
        qint32 ptrId = 0;
        bool parClasse = false;
        if (trouverRefFournisseur(text, article, ptrId, parClasse)) {
            (parClasse ? classe : decor) = ptrId;
            fournisseur = fournisseurArticle(article);
        }
    }
    if (article == 0) {
        listerNonTrouve(r, prix);
        return;
    }

    if (!r.decor.isEmpty() && decor == 0 && r.decor.toUpper() != QLatin1String("NEUTRE")) {
        if (const qint32 *id = idParNom(m_nomsDecor, r.decor))
            decor = *id;
        else
            listerManque(r.decor, QStringLiteral("Décor non trouvé"), ErreurDecor);
    }
    if (decor != 0)
        valeurParId(kClasseDecor, decor, classe);
    if (!r.classe.isEmpty() && classe == 0) {
        if (const qint32 *id = idParNom(m_nomsClasse, r.classe))
            classe = *id;
        else
            listerManque(r.classe, QStringLiteral("Classe de Prix non trouvée"), ErreurClasse);
    }

    qint32 decorImpose = refSoc.decorImpose;
    if (!parRefSoc)
        refSoc.articleConnu = valeurParId(kDecorImpose, article, decorImpose);
    if (!refSoc.articleConnu) {
        listerNonTrouve(r, prix);
        return;
    }
    if (decorImpose != 0)
        classe = 0;

    // The supplier reference's table is ready before anything is written.
    const bool ecrireRef = parRefSoc && !referenceVide(r.referenceFournisseur) && r.referenceFournisseur != r.reference;
    if (ecrireRef)
        ouvrirRefFournisseurs();

    // Other suppliers' prices give way only to a price that is then written;
    // the same reading of the article's prices finds the one to change.
    PrixExistant existant;
    if (prix != 0 && fournisseur != 0 && article != m_dernierArticleVide) {
        existant = viderAutresFournisseurs(article, fournisseur, classe);
        m_annulations.push_back([this, before = m_dernierArticleVide] { m_dernierArticleVide = before; });
        m_dernierArticleVide = article;
    }
    if (prix != 0)
        ecrirePrix(article, fournisseur, classe, prix, existant);

    if (ecrireRef) {
        // A supplier missing from its table keys its references by decor.
        qint32 typeTrtRef = 0;
        if (fournisseur != 0)
            valeurParId(kTypeTrtRef, fournisseur, typeTrtRef);
        const bool parClasse = fournisseur != 0 && typeTrtRef == 2;
        ecrireRefFournisseur(fournisseur, article, parClasse ? classe : decor, parClasse, r.referenceFournisseur);
    }
    if (!r.description.isEmpty())
        ecrireDescription(idRefSoc, r.description);
    noterTraite(article);
}

void MiseAJourPrix::noterTraite(qint32 article)
{
    if (!m_traites.empty() && m_traites.back() == article)
        return;
    m_traites.push_back(article);
    if (m_traites.size() >= 2 * std::max<std::size_t>(m_traitesTries, 4096))
        trierTraites();
}

void MiseAJourPrix::trierTraites()
{
    std::sort(m_traites.begin(), m_traites.end());
    m_traites.erase(std::unique(m_traites.begin(), m_traites.end()), m_traites.end());
    m_traitesTries = m_traites.size();
}

void MiseAJourPrix::traiterVitrage(const EnregistrementPrix &r, float prix)
{
    RefSociete refSoc;
    if (!trouverRefSociete(r.reference, refSoc))
        return; // an unknown glazing reference is skipped without a word
    if (refSoc.id == 0) {
        listerNonTrouve(r, prix);
        return;
    }
    if (prix != 0) {
        RequeteSqlite &find = requete(kVitrageLire);
        find.lier(1, qint64(refSoc.fournisseur));
        find.lier(2, qint64(refSoc.id));
        qint64 rowid = 0;
        float prix1 = 0, forfait1 = 0, surface1 = 0, surface2 = 0, forfait2 = 0;
        if (executer(find)) {
            rowid = find.valeur(0).toLongLong();
            prix1 = find.valeur(1).toFloat();
            forfait1 = find.valeur(2).toFloat();
            surface1 = find.valeur(3).toFloat();
            surface2 = find.valeur(4).toFloat();
            forfait2 = find.valeur(5).toFloat();
        }
        find.terminer();
        if (rowid == 0) {
            RequeteSqlite &add = requete(kVitrageAjouter);
            add.lier(1, qint64(refSoc.fournisseur));
            add.lier(2, qint64(refSoc.id));
            executer(add);
            rowid = add.dernierRowid();
        }
        const QString decor = r.decor.toUpper();
        if (decor == QLatin1String("M2")) {
            prix1 = prix;
            if (r.forfait == QLatin1String("1")) {
                if (surface1 != 0)
                    forfait1 = float(ArrondirPrix(double(surface1 * prix), 4));
                if (surface2 != 0)
                    forfait2 = float(ArrondirPrix(double(surface2 * prix), 4));
            }
        } else if (decor == QLatin1String("F")) {
            forfait1 = prix;
        }
        RequeteSqlite &save = requete(kVitrageChanger);
        save.lier(1, simple(prix1));
        save.lier(2, simple(forfait1));
        save.lier(3, simple(forfait2));
        save.lier(4, rowid);
        executer(save);
    }
    if (!r.description.isEmpty())
        ecrireDescription(refSoc.id, r.description);
}

void MiseAJourPrix::listerNonTrouve(const EnregistrementPrix &r, float prix)
{
    const QString price = texteNombre(prix);
    listes->ajouterNonTrouve(r.reference + ListesImport::Separateur + r.referenceFournisseur +
                             ListesImport::Separateur + r.description + ListesImport::Separateur + price);
    if (ecrireErreur)
        ecrireErreur(ErreurReference, r.reference + '/' + r.referenceFournisseur + '/' + r.description + '/' + price);
}

void MiseAJourPrix::listerManque(const QString &text, const QString &message, int code)
{
    listes->ajouterNonTrouve(text + ListesImport::Separateur + message);
    if (ecrireErreur)
        ecrireErreur(code, text + QStringLiteral(": ") + message);
}

namespace {

// The supplier's unit price of a class, packaging and sale unit 0.
bool prixUnitaire(const RequeteSqlite &row, int type, int classe, int conditionnement, int venduPar, qint32 wanted)
{
    return row.entier(type) == 1 && row.entier(classe) == wanted && row.reel(conditionnement) == 0 &&
           row.entier(venduPar) == 0;
}

} // namespace

MiseAJourPrix::PrixExistant MiseAJourPrix::viderAutresFournisseurs(qint32 article, qint32 fournisseur, qint32 classe)
{
    // Read whole first: the rows go while no read of their table is running.
    PrixExistant own;
    own.connu = true;
    std::vector<qint64> others;
    RequeteSqlite &find = requete(kPrixArticle);
    for (qint32 other : m_fournisseursPrix) {
        find.lier(1, qint64(other));
        find.lier(2, qint64(article));
        while (executerRequete(find)) {
            const qint64 rowid = find.valeur(0).toLongLong();
            if (find.entier(1) != fournisseur)
                others.push_back(rowid);
            else if (prixUnitaire(find, 2, 3, 4, 5, classe) && (!own.trouve || rowid < own.rowid))
                own = PrixExistant{true, true, rowid};
        }
    }
    RequeteSqlite &remove = requete(kPrixSupprimer);
    for (qint64 rowid : others) {
        remove.lier(1, rowid);
        executer(remove);
    }
    return own;
}

void MiseAJourPrix::ecrirePrix(qint32 article, qint32 fournisseur, qint32 classe, float prix, PrixExistant existant)
{
    // The first (in the order of the rows) of the supplier's unit prices of
    // that class, unless the article's prices were just read.
    if (!existant.connu) {
        RequeteSqlite &find = requete(kPrixFournisseur);
        find.lier(1, qint64(fournisseur));
        find.lier(2, qint64(article));
        find.lier(3, qint64(classe));
        while (!existant.trouve && executerRequete(find))
            if (prixUnitaire(find, 1, 2, 3, 4, classe))
                existant = PrixExistant{true, true, find.valeur(0).toLongLong()};
        find.terminer();
    }
    if (existant.trouve) {
        RequeteSqlite &edit = requete(kPrixChanger);
        edit.lier(1, simple(prix));
        edit.lier(2, existant.rowid);
        executer(edit);
        return;
    }
    RequeteSqlite &add = requete(kPrixAjouter);
    add.lier(1, qint64(fournisseur));
    add.lier(2, qint64(article));
    add.lier(3, qint64(classe));
    add.lier(4, simple(prix));
    executer(add);
    ajouterFournisseurPrix(fournisseur);
}

void MiseAJourPrix::ecrireRefFournisseur(qint32 fournisseur, qint32 article, qint32 ptrId, bool parClasse,
                                         const QString &text)
{
    RequeteSqlite &find = requete(kRefFournIds);
    find.lier(1, qint64(fournisseur));
    find.lier(2, qint64(article));
    find.lier(3, qint64(ptrId));
    find.lier(4, qint64(parClasse ? 1 : 0));
    qint64 pos = 0, rowid = 0;
    const bool found = executerRequete(find);
    if (found) {
        pos = find.valeur(0).toLongLong();
        rowid = find.valeur(1).toLongLong();
    }
    find.terminer();
    if (found) {
        RequeteSqlite &edit = requete(kRefFournChanger);
        edit.lier(1, text);
        edit.lier(2, rowid);
        executer(edit);
        RequeteSqlite &follow = requete(kRefFournSuivre);
        follow.lier(1, text);
        follow.lier(2, pos);
        executer(follow);
        return;
    }
    RequeteSqlite &add = requete(kRefFournAjouter);
    add.lier(1, qint64(fournisseur));
    add.lier(2, qint64(article));
    add.lier(3, qint64(ptrId));
    add.lier(4, qint64(parClasse ? -1 : 0));
    add.lier(5, text);
    executer(add);
    RequeteSqlite &follow = requete(kRefFournAjouterSuivi);
    follow.lier(1, add.dernierRowid());
    follow.lier(2, text);
    follow.lier(3, qint64(fournisseur));
    follow.lier(4, qint64(article));
    follow.lier(5, qint64(ptrId));
    follow.lier(6, qint64(parClasse ? 1 : 0));
    executer(follow);
}

void MiseAJourPrix::ecrireDescription(qint32 idRefSoc, const QString &description)
{
    // A record found through its supplier's reference has no company
    // reference whose description could change; no row is ever created.
    if (idRefSoc == 0)
        return;
    // The first creation row (language 0) gives the language whose first
    // row changes; the rows are few, so the first is picked here rather than
    // sorted by the engine.
    struct Row {
        qint64 rowid = 0;
        qint32 langue = 0, creation = 0;
    };
    std::vector<Row> rows;
    RequeteSqlite &find = requete(kDescriptions);
    find.lier(1, qint64(idRefSoc));
    while (executerRequete(find))
        rows.push_back({find.valeur(0).toLongLong(), find.entier(1), find.entier(2)});
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.rowid < b.rowid; });
    const auto creation = std::find_if(rows.begin(), rows.end(), [](const Row &row) { return row.langue == 0; });
    if (creation == rows.end() || creation->creation == 0)
        return;
    const qint32 langue = creation->creation;
    const auto target = std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.langue == langue; });
    if (target == rows.end())
        return;
    RequeteSqlite &edit = requete(kDescription);
    edit.lier(1, description);
    edit.lier(2, target->rowid);
    executer(edit);
}

void MiseAJourPrix::ArticlesNonTrouves()
{
    QSqlQuery q = m_db->run(QStringLiteral(
        "SELECT tRefSoc, PtrIdArticle, IdRefSoc FROM tbl_RefSociete WHERE PtrIdArticle <> 0 ORDER BY tRefSoc"));
    trierTraites();
    while (q.next())
        if (!std::binary_search(m_traites.begin(), m_traites.end(), entier(q.value(1))))
            listes->ajouterNonInterface(q.value(0).toString());
}

} // namespace priceimport
