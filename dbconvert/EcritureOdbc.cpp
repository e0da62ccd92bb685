// Rows to a server through parameters bound straight from the rows: a
// prepared INSERT of several rows (multi-row VALUES) per set of columns
// filled, executed with arrays of parameter sets where a statement holds one
// row only (Oracle has no multi-row VALUES; arrays are its batches). Drivers
// that run each parameter set as a statement of its own (psqlODBC) go
// fastest with many rows per statement and one set per execution.
// Each value is bound with the C and SQL types Qt's driver gives a value of
// its kind, so the server receives the same parameters as through Qt; a run
// of rows whose kinds differ in a column is cut where they change, except
// that whole numbers join decimal ones bound as doubles (exact below 2^53)
// when the column is not a text.
// The statements run on a thread of their own, one at a time: the next rows
// are read and bound into the other of two sets of buffers meanwhile (the
// driver mostly waits on the server).
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"
#include "dbconvert/Relais.h"
#include "platform/db/OdbcStatement.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace dbconvert {

namespace {

enum class Genre { Entier32, Entier64, Reel, TexteCourt, TexteLong, Octets, DateHeure, Autre };

// Qt's driver binds a text of more than 254 bytes as a long text.
constexpr qsizetype LimiteTexteCourt = 254;

Genre genreDe(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        return Genre::Entier32;
    case QMetaType::LongLong:
        return Genre::Entier64;
    case QMetaType::Double:
        return Genre::Reel;
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->size() * qsizetype(sizeof(SQLWCHAR)) > LimiteTexteCourt
                   ? Genre::TexteLong
                   : Genre::TexteCourt;
    case QMetaType::QByteArray:
        return Genre::Octets;
    case QMetaType::QDateTime:
        return Genre::DateHeure;
    default:
        return Genre::Autre;
    }
}

bool entier(Genre g)
{
    return g == Genre::Entier32 || g == Genre::Entier64;
}

bool exactEnDouble(const QVariant &v)
{
    return std::llabs(v.toLongLong()) <= (qint64(1) << 53);
}

struct Colonne {
    Genre genre = Genre::Autre;
    qsizetype largeur = 0; // bytes a row, texts and byte arrays
    std::vector<char> donnees;
    std::vector<SQLLEN> indicateurs;
    // How the parameter is bound.
    SQLSMALLINT typeC = 0, typeSql = 0, decimales = 0;
    SQLULEN tailleColonne = 0;
    SQLLEN largeurLiaison = 0;
};

// A parameter's binding as the driver holds it.
struct Liaison {
    SQLSMALLINT typeC = 0, typeSql = 0, decimales = 0;
    SQLULEN tailleColonne = 0;
    SQLLEN largeur = 0;
    const char *donnees = nullptr;
    const SQLLEN *indicateurs = nullptr;

    explicit Liaison(const Colonne &c)
        : typeC(c.typeC), typeSql(c.typeSql), decimales(c.decimales), tailleColonne(c.tailleColonne),
          largeur(c.largeurLiaison), donnees(c.donnees.data()), indicateurs(c.indicateurs.data())
    {
    }
    Liaison() = default;
    bool operator==(const Liaison &o) const
    {
        return typeC == o.typeC && typeSql == o.typeSql && decimales == o.decimales &&
               tailleColonne == o.tailleColonne && largeur == o.largeur && donnees == o.donnees &&
               indicateurs == o.indicateurs;
    }
};

// A prepared statement and the bindings it keeps between executions.
struct Instruction {
    std::unique_ptr<platform::OdbcStatement> stmt;
    std::vector<Liaison> liaisons;
};

// One execution's parameters, bound by the reading thread and sent by the
// statements' thread.
struct Envoi {
    QByteArray cle; // the statement's
    QString sql;
    int lignes = 0;
    qsizetype jeux = 0;
    std::vector<Colonne> parametres;
    std::vector<SQLUSMALLINT> etats;
    SQLULEN traites = 0;
};

class EcritureOdbc : public EcrivainLignes
{
public:
    EcritureOdbc(platform::JetDatabase &db, const QString &table, const QSqlRecord &colonnes, int parInstruction,
                 int parExecution)
        : db_(db), table_(table), colonnes_(colonnes), parInstruction_(parInstruction), parExecution_(parExecution),
          precisionDate_(platform::odbcTimestampSize(platform::odbcConnection(db)))
    {
        for (int i = 0; i < colonnes.count(); ++i) {
            const int type = colonnes.field(i).metaType().id();
            numerique_ << (type != QMetaType::QString && type != QMetaType::QByteArray);
        }
    }

    void ajouter(const QList<QVariant> &valeurs, const QList<bool> &fournis) override
    {
        QByteArray masque(valeurs.size(), '0');
        QList<QVariant> ligne;
        bool autre = false;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (!fournis[i])
                continue;
            masque[i] = '1';
            ligne << valeurs[i];
            autre = autre || (!valeurNulle(valeurs[i]) && genreDe(valeurs[i]) == Genre::Autre);
        }
        if (masque != masque_)
            ecrireEnAttente();
        masque_ = masque;
        // A value of a kind the arrays do not carry, or a row that fills no
        // column (DEFAULT VALUES), goes through Qt's driver, in its turn.
        if (autre || !masque.contains('1')) {
            vider();
            if (!parQt_)
                parQt_ = ecrireLignesQt(db_, table_, colonnes_);
            parQt_->ajouter(valeurs, fournis);
            parQt_->vider();
            return;
        }
        octets_ += taille(ligne);
        enAttente_.push_back(std::move(ligne));
        if (qsizetype(enAttente_.size()) >= parExecution_ || octets_ >= OctetsEnAttente)
            ecrireEnAttente();
    }

    void vider() override
    {
        ecrireEnAttente();
        relais_.attendre();
    }

private:
    // Hands the rows waiting to the statements' thread; the last execution
    // may still run on return.
    void ecrireEnAttente()
    {
        qsizetype debut = 0;
        while (debut < qsizetype(enAttente_.size()))
            debut = executer(debut);
        enAttente_.clear();
        octets_ = 0;
    }

    static constexpr qsizetype OctetsEnAttente = 8 * 1024 * 1024;

    static qsizetype taille(const QList<QVariant> &ligne)
    {
        qsizetype n = 0;
        for (const QVariant &v : ligne) {
            if (v.typeId() == QMetaType::QString)
                n += static_cast<const QString *>(v.constData())->size() * 2;
            else if (v.typeId() == QMetaType::QByteArray)
                n += static_cast<const QByteArray *>(v.constData())->size();
            n += 16;
        }
        return n;
    }

    // The columns of the masque's statement, by their place in the record.
    QList<int> colonnesFournies() const
    {
        QList<int> out;
        for (qsizetype i = 0; i < masque_.size(); ++i) {
            if (masque_[i] == '1')
                out << int(i);
        }
        return out;
    }

    // The statement of the envoi, prepared on first use (statements' thread).
    // Each set of buffers has its own, so that most parameters keep their
    // bindings from one execution to the next.
    Instruction &instruction(const Envoi &envoi)
    {
        const QByteArray cle = envoi.cle + '/' + QByteArray::number(&envoi == &envois_[0] ? 0 : 1);
        auto it = instructions_.find(cle);
        if (it != instructions_.end())
            return it->second;
        Instruction nouvelle;
        nouvelle.stmt = std::make_unique<platform::OdbcStatement>(db_);
        nouvelle.stmt->check(
            SQLPrepareW(nouvelle.stmt->handle(),
                        const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(envoi.sql.utf16())),
                        SQLINTEGER(envoi.sql.size())));
        return instructions_.emplace(cle, std::move(nouvelle)).first->second;
    }

    // Writes the longest run from `debut` whose columns keep one kind each;
    // returns where the next run starts.
    qsizetype executer(qsizetype debut)
    {
        const QList<int> places = colonnesFournies();
        const qsizetype n = places.size();
        std::vector<std::optional<Genre>> genres(n); // none while the column holds only Nulls
        qsizetype fin = debut;
        for (; fin < qsizetype(enAttente_.size()); ++fin) {
            const QList<QVariant> &ligne = enAttente_[fin];
            std::vector<std::optional<Genre>> suivants = genres;
            bool accepte = true;
            for (qsizetype c = 0; c < n && accepte; ++c) {
                const QVariant &v = ligne[c];
                if (valeurNulle(v))
                    continue;
                const Genre g = genreDe(v);
                if (!suivants[c] || *suivants[c] == g) {
                    suivants[c] = g;
                    continue;
                }
                accepte = false;
                if (!numerique_[places[c]])
                    continue;
                if (*suivants[c] == Genre::Reel && entier(g)) {
                    accepte = exactEnDouble(v);
                } else if (entier(*suivants[c]) && g == Genre::Reel) {
                    // The whole numbers already in the run turn decimal.
                    accepte = true;
                    for (qsizetype r = debut; r < fin && accepte; ++r)
                        accepte = valeurNulle(enAttente_[r][c]) || exactEnDouble(enAttente_[r][c]);
                    suivants[c] = Genre::Reel;
                }
            }
            if (!accepte)
                break; // never on the run's first row: every kind is new there
            genres = std::move(suivants);
        }
        std::vector<Colonne> colonnes(n);
        for (qsizetype c = 0; c < n; ++c) {
            // A column Null all along the run is bound as the kind of its Null
            // (a memo's empty text: a text).
            const Genre g = genres[c] ? *genres[c] : genreDe(QVariant(enAttente_[debut][c].metaType()));
            colonnes[c].genre = g == Genre::Autre ? Genre::TexteCourt : g;
        }
        lier(colonnes, debut, fin);
        return fin;
    }

    // Writes the run: statements of parInstruction_ rows, as many parameter
    // sets as fill, then one statement for the rows left.
    void lier(std::vector<Colonne> &colonnes, qsizetype debut, qsizetype fin)
    {
        const qsizetype parInstruction = std::min<qsizetype>(parInstruction_, fin - debut);
        const qsizetype jeux = (fin - debut) / parInstruction;
        executer(colonnes, debut, int(parInstruction), jeux);
        const qsizetype reste = debut + jeux * parInstruction;
        if (reste < fin)
            executer(colonnes, reste, int(fin - reste), 1);
    }

    // Fills the buffers of the envoi not in use with the rows, then hands
    // them to the statements' thread once the last execution is done.
    void executer(std::vector<Colonne> &colonnes, qsizetype debut, int lignes, qsizetype jeux)
    {
        Envoi &envoi = envois_[prochain_];
        prochain_ = 1 - prochain_;
        envoi.cle = masque_ + '/' + QByteArray::number(lignes);
        auto texte = textes_.find(envoi.cle);
        if (texte == textes_.end())
            texte = textes_.insert(envoi.cle, texteInsertion(table_, colonnes_, masque_, lignes));
        envoi.sql = *texte;
        envoi.lignes = lignes;
        envoi.jeux = jeux;
        const qsizetype n = qsizetype(colonnes.size());
        envoi.parametres.resize(n * lignes);
        std::vector<qsizetype> rangs(jeux);
        for (int j = 0; j < lignes; ++j) {
            for (qsizetype c = 0; c < n; ++c) {
                for (qsizetype s = 0; s < jeux; ++s)
                    rangs[s] = debut + s * lignes + j;
                Colonne &p = envoi.parametres[j * n + c];
                p.genre = colonnes[c].genre;
                lierColonne(p, int(c), rangs);
            }
        }
        avantInstruction(db_, envoi.sql);
        relais_.lancer([this, &envoi] { envoyer(envoi); });
    }

    // Binds and runs the envoi (statements' thread).
    void envoyer(Envoi &envoi)
    {
        Instruction &instr = instruction(envoi);
        platform::OdbcStatement &stmt = *instr.stmt;
        envoi.etats.assign(envoi.jeux, SQL_PARAM_UNUSED);
        envoi.traites = 0;
        if (!stmt.setAttribute(SQL_ATTR_PARAMSET_SIZE, SQLULEN(envoi.jeux)))
            throw platform::DbException(stmt.error());
        stmt.check(SQLSetStmtAttr(stmt.handle(), SQL_ATTR_PARAM_STATUS_PTR, envoi.etats.data(), 0));
        stmt.check(SQLSetStmtAttr(stmt.handle(), SQL_ATTR_PARAMS_PROCESSED_PTR, &envoi.traites, 0));
        instr.liaisons.resize(envoi.parametres.size());
        for (size_t i = 0; i < envoi.parametres.size(); ++i) {
            Colonne &p = envoi.parametres[i];
            const Liaison liaison(p);
            if (liaison == instr.liaisons[i])
                continue; // the driver reads the same buffers anew
            instr.liaisons[i] = Liaison(); // unknown until bound again
            stmt.check(SQLBindParameter(stmt.handle(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, p.typeC, p.typeSql,
                                        p.tailleColonne, p.decimales, p.donnees.data(), p.largeurLiaison,
                                        p.indicateurs.data()));
            instr.liaisons[i] = liaison;
        }
        const SQLRETURN rc = SQLExecute(stmt.handle());
        // The server's diagnostics are read before any other call on the
        // handle: every ODBC call, the two below included, clears them.
        const platform::DbError erreur = rc == SQL_SUCCESS ? platform::DbError() : stmt.error();
        SQLSetStmtAttr(stmt.handle(), SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(stmt.handle(), SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
        // The bindings stay until the next execution binds them again:
        // psqlODBC prepares the statement anew after SQL_RESET_PARAMS, which
        // halves the rows a second.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            throw platform::DbException(erreur);
        // A driver may go on past a refused set and only say so in its state.
        for (SQLULEN i = 0; i < std::min(envoi.traites, SQLULEN(envoi.jeux)); ++i) {
            if (envoi.etats[i] == SQL_PARAM_ERROR)
                throw platform::DbException(rc == SQL_SUCCESS ? stmt.error() : erreur);
        }
    }

    // Fills `col` with the values of column `c` of the rows `rangs` (one a
    // parameter set).
    void lierColonne(Colonne &col, int c, const std::vector<qsizetype> &rangs)
    {
        const qsizetype lignes = qsizetype(rangs.size());
        col.indicateurs.assign(lignes, 0);
        auto valeur = [&](qsizetype r) -> const QVariant & { return enAttente_[rangs[r]][c]; };
        auto remplir = [&](auto type, auto &&conversion) {
            using T = decltype(type);
            col.donnees.assign(lignes * sizeof(T), 0);
            T *cases = reinterpret_cast<T *>(col.donnees.data());
            for (qsizetype r = 0; r < lignes; ++r) {
                if (valeurNulle(valeur(r)))
                    col.indicateurs[r] = SQL_NULL_DATA;
                else
                    cases[r] = conversion(valeur(r));
            }
            return cases;
        };
        SQLSMALLINT &typeC = col.typeC, &typeSql = col.typeSql, &decimales = col.decimales;
        SQLULEN &tailleColonne = col.tailleColonne;
        SQLLEN &largeur = col.largeurLiaison;
        typeC = typeSql = decimales = 0;
        tailleColonne = 0;
        largeur = 0;
        switch (col.genre) {
        case Genre::Entier32:
            remplir(SQLINTEGER{}, [](const QVariant &v) { return SQLINTEGER(v.toInt()); });
            typeC = SQL_C_SLONG;
            typeSql = SQL_INTEGER;
            break;
        case Genre::Entier64:
            remplir(SQLBIGINT{}, [](const QVariant &v) { return SQLBIGINT(v.toLongLong()); });
            typeC = SQL_C_SBIGINT;
            typeSql = SQL_BIGINT;
            break;
        case Genre::Reel:
            remplir(SQLDOUBLE{}, [](const QVariant &v) { return SQLDOUBLE(v.toDouble()); });
            typeC = SQL_C_DOUBLE;
            typeSql = SQL_DOUBLE;
            break;
        case Genre::DateHeure: {
            // As Qt's driver: the fraction of a second cut to the digits the
            // driver's timestamp type holds.
            const int chiffres = std::min(9, precisionDate_ - 20);
            remplir(TIMESTAMP_STRUCT{}, [&](const QVariant &v) {
                const QDateTime dt = v.toDateTime();
                TIMESTAMP_STRUCT ts{};
                ts.year = SQLSMALLINT(dt.date().year());
                ts.month = SQLUSMALLINT(dt.date().month());
                ts.day = SQLUSMALLINT(dt.date().day());
                ts.hour = SQLUSMALLINT(dt.time().hour());
                ts.minute = SQLUSMALLINT(dt.time().minute());
                ts.second = SQLUSMALLINT(dt.time().second());
                if (chiffres > 0) {
                    const SQLUINTEGER garde = SQLUINTEGER(std::pow(10.0, 9 - chiffres));
                    ts.fraction = (SQLUINTEGER(dt.time().msec()) * 1000000 / garde) * garde;
                }
                return ts;
            });
            typeC = SQL_C_TIMESTAMP;
            typeSql = SQL_TIMESTAMP;
            tailleColonne = SQLULEN(precisionDate_);
            decimales = SQLSMALLINT(std::max(0, chiffres));
            break;
        }
        case Genre::TexteCourt:
        case Genre::TexteLong:
        case Genre::Octets: {
            const bool texte = col.genre != Genre::Octets;
            qsizetype plus = 0;
            for (qsizetype r = 0; r < lignes; ++r) {
                const QVariant &v = valeur(r);
                if (!valeurNulle(v))
                    plus = std::max(plus, texte ? static_cast<const QString *>(v.constData())->size() * 2
                                                : static_cast<const QByteArray *>(v.constData())->size());
            }
            col.largeur = std::max<qsizetype>(plus, texte ? 2 : 1);
            col.donnees.assign(lignes * col.largeur, 0);
            for (qsizetype r = 0; r < lignes; ++r) {
                const QVariant &v = valeur(r);
                if (valeurNulle(v)) {
                    col.indicateurs[r] = SQL_NULL_DATA;
                    continue;
                }
                const char *octets =
                    texte ? reinterpret_cast<const char *>(static_cast<const QString *>(v.constData())->utf16())
                          : static_cast<const QByteArray *>(v.constData())->constData();
                const qsizetype n = texte ? static_cast<const QString *>(v.constData())->size() * 2
                                          : static_cast<const QByteArray *>(v.constData())->size();
                std::memcpy(col.donnees.data() + r * col.largeur, octets, size_t(n));
                col.indicateurs[r] = SQLLEN(n);
            }
            typeC = texte ? SQL_C_WCHAR : SQL_C_BINARY;
            typeSql = col.genre == Genre::TexteCourt  ? SQL_WVARCHAR
                      : col.genre == Genre::TexteLong ? SQL_WLONGVARCHAR
                                                      : SQL_LONGVARBINARY;
            tailleColonne = SQLULEN(plus);
            largeur = SQLLEN(col.largeur);
            break;
        }
        case Genre::Autre:
            throw platform::DbException(platform::EngineFailure, QStringLiteral("Unexpected value kind"));
        }
    }

    platform::JetDatabase &db_;
    QString table_;
    QSqlRecord colonnes_;
    QList<bool> numerique_;
    qsizetype parInstruction_; // rows a statement
    qsizetype parExecution_;   // rows an execution
    int precisionDate_;
    QByteArray masque_;
    std::vector<QList<QVariant>> enAttente_;
    qsizetype octets_ = 0;
    QHash<QByteArray, QString> textes_; // reading thread
    std::unique_ptr<EcrivainLignes> parQt_;
    std::map<QByteArray, Instruction> instructions_; // statements' thread
    Envoi envois_[2];
    int prochain_ = 0;
    Relais relais_; // last: its thread ends before the statements and buffers go
};

} // namespace

std::unique_ptr<EcrivainLignes> ecrireLignesOdbc(platform::JetDatabase &db, const QString &table,
                                                 const QSqlRecord &colonnes)
{
    SQLHDBC dbc = platform::odbcConnection(db);
    if (!dbc || !platform::odbcTakesWideTexts(dbc))
        return nullptr;
    // Up to 2,000 parameters a statement (SQL Server takes 2,100), 200 rows
    // at most; PostgreSQL twice that (psqlODBC loses its way past about
    // 8,000; its server spends less per row the more rows a statement
    // brings, a copy ran about 15% faster); Oracle one row.
    const int colonnesParLigne = std::max(1, int(colonnes.count()));
    const bool uneLigne = db.provider().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
    const int facteur = platform::odbcServerName(dbc).startsWith(QLatin1String("PostgreSQL")) ? 2 : 1;
    const int parInstruction = uneLigne ? 1 : std::clamp(facteur * 2000 / colonnesParLigne, 1, facteur * 200);
    const int parExecution = uneLigne ? 1000 : parInstruction;
    platform::OdbcStatement essai(db);
    if (!essai.setAttribute(SQL_ATTR_PARAMSET_SIZE, SQLULEN(parExecution / parInstruction)))
        return nullptr;
    return std::make_unique<EcritureOdbc>(db, table, colonnes, parInstruction, parExecution);
}

} // namespace dbconvert
