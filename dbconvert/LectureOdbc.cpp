// A server's rows by blocks: every column bound to an array of the block's
// rows, one fetch a block. Each column is read with the C type Qt's driver
// asks for a column of its SQL type and gives the same value: whole numbers
// as int (bigint as qlonglong), decimals and REAL as double, texts
// as UTF-16, dates and times as Qt's. Buffers are sized from the declared
// size of each column; a column without a bounded size (memo, picture) sends
// the table to Qt's row by row read, which fetches any length.
#include "dbconvert/Lignes.h"
#include "platform/db/OdbcStatement.h"

#include <QDateTime>
#include <QSqlField>
#include <algorithm>
#include <vector>

namespace dbconvert {

namespace {

enum class Lu { Entier, GrandEntier, Reel, TexteLarge, TexteEtroit, Octets, Date, Heure, DateHeure };

struct ColonneLue {
    Lu lu;
    SQLSMALLINT typeC;
    SQLLEN largeur; // bytes a row
    QMetaType typeNul;
    std::vector<char> donnees;
    std::vector<SQLLEN> indicateurs;
};

// The largest declared size a bound text or byte column may have.
constexpr int TailleBornee = 4000;

std::optional<ColonneLue> colonneLue(const QSqlField &champ, bool textesLarges)
{
    const int sql = champ.typeID();
    const int taille = champ.length();
    const bool bornee = taille > 0 && taille <= TailleBornee;
    switch (champ.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
        return ColonneLue{Lu::Entier, SQL_C_SLONG, sizeof(SQLINTEGER), QMetaType::fromType<int>(), {}, {}};
    case QMetaType::LongLong:
        return ColonneLue{Lu::GrandEntier, SQL_C_SBIGINT, sizeof(SQLBIGINT), QMetaType::fromType<qlonglong>(), {}, {}};
    case QMetaType::Double:
    case QMetaType::Float:
        // Qt's driver reads REAL as the driver's text of it, which the copy
        // turns into the same double (the infinities and NaN included).
        return ColonneLue{Lu::Reel, SQL_C_DOUBLE, sizeof(SQLDOUBLE), QMetaType::fromType<double>(), {}, {}};
    case QMetaType::QString:
        if (!bornee || sql == SQL_LONGVARCHAR || sql == SQL_WLONGVARCHAR)
            return std::nullopt;
        // Room for every character as a surrogate pair (or four UTF-8 bytes), and the terminator.
        if (textesLarges)
            return ColonneLue{Lu::TexteLarge, SQL_C_WCHAR, SQLLEN(taille * 2 + 1) * 2, QMetaType(), {}, {}};
        return ColonneLue{Lu::TexteEtroit, SQL_C_CHAR, SQLLEN(taille * 4 + 1), QMetaType(), {}, {}};
    case QMetaType::QByteArray:
        if (!bornee || (sql != SQL_BINARY && sql != SQL_VARBINARY))
            return std::nullopt;
        return ColonneLue{Lu::Octets, SQL_C_BINARY, SQLLEN(taille), QMetaType::fromType<QByteArray>(), {}, {}};
    case QMetaType::QDate:
        return ColonneLue{Lu::Date, SQL_C_DATE, sizeof(DATE_STRUCT), QMetaType::fromType<QDate>(), {}, {}};
    case QMetaType::QTime:
        return ColonneLue{Lu::Heure, SQL_C_TIME, sizeof(TIME_STRUCT), QMetaType::fromType<QTime>(), {}, {}};
    case QMetaType::QDateTime:
        return ColonneLue{
            Lu::DateHeure, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT), QMetaType::fromType<QDateTime>(), {}, {}};
    default:
        return std::nullopt; // unsigned numbers and the rest: Qt's read
    }
}

class LectureOdbc : public LecteurLignes
{
public:
    LectureOdbc(platform::JetDatabase &db, std::vector<ColonneLue> colonnes) : stmt_(db), colonnes_(std::move(colonnes))
    {}

    // False when the driver refuses blocks of rows (nothing has run).
    bool preparer(SQLULEN parBloc)
    {
        if (!stmt_.setAttribute(SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN) ||
            !stmt_.setAttribute(SQL_ATTR_ROW_ARRAY_SIZE, parBloc))
            return false;
        parBloc_ = parBloc;
        etats_.assign(parBloc, SQL_ROW_NOROW);
        stmt_.check(SQLSetStmtAttr(stmt_.handle(), SQL_ATTR_ROW_STATUS_PTR, etats_.data(), 0));
        stmt_.check(SQLSetStmtAttr(stmt_.handle(), SQL_ATTR_ROWS_FETCHED_PTR, &recues_, 0));
        for (qsizetype c = 0; c < qsizetype(colonnes_.size()); ++c) {
            ColonneLue &col = colonnes_[c];
            col.donnees.assign(size_t(col.largeur) * parBloc, 0);
            col.indicateurs.assign(parBloc, 0);
            stmt_.check(SQLBindCol(stmt_.handle(), SQLUSMALLINT(c + 1), col.typeC, col.donnees.data(), col.largeur,
                                   col.indicateurs.data()));
        }
        return true;
    }

    void executer(const QString &sql)
    {
        stmt_.check(SQLExecDirectW(stmt_.handle(),
                                   const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16())),
                                   SQLINTEGER(sql.size())));
    }

    bool suivante() override
    {
        if (++ligne_ < SQLLEN(recues_))
            return true;
        if (fini_)
            return false;
        recues_ = 0;
        ligne_ = 0;
        const SQLRETURN rc = SQLFetch(stmt_.handle());
        if (rc == SQL_NO_DATA) {
            fini_ = true;
            return false;
        }
        stmt_.check(rc);
        for (SQLULEN r = 0; r < recues_; ++r) {
            if (etats_[r] == SQL_ROW_ERROR)
                throw platform::DbException(stmt_.error());
        }
        verifierLongueurs();
        return recues_ > 0;
    }

    QVariant valeur(int colonne) const override
    {
        const ColonneLue &col = colonnes_[colonne];
        const SQLLEN n = col.indicateurs[ligne_];
        if (n == SQL_NULL_DATA)
            return QVariant(col.typeNul);
        const char *p = col.donnees.data() + ligne_ * col.largeur;
        switch (col.lu) {
        case Lu::Entier:
            return int(*reinterpret_cast<const SQLINTEGER *>(p));
        case Lu::GrandEntier:
            return qlonglong(*reinterpret_cast<const SQLBIGINT *>(p));
        case Lu::Reel:
            return double(*reinterpret_cast<const SQLDOUBLE *>(p));
        case Lu::TexteLarge:
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(p), n / 2);
        case Lu::TexteEtroit:
            return QString::fromUtf8(p, n);
        case Lu::Octets:
            return QByteArray(p, n);
        case Lu::Date: {
            const auto *d = reinterpret_cast<const DATE_STRUCT *>(p);
            return QDate(d->year, d->month, d->day);
        }
        case Lu::Heure: {
            const auto *t = reinterpret_cast<const TIME_STRUCT *>(p);
            return QTime(t->hour, t->minute, t->second);
        }
        case Lu::DateHeure: {
            const auto *t = reinterpret_cast<const TIMESTAMP_STRUCT *>(p);
            return QDateTime(QDate(t->year, t->month, t->day),
                             QTime(t->hour, t->minute, t->second, int(t->fraction / 1000000)));
        }
        }
        return {};
    }

private:
    // A value longer than its buffer would be cut: the declared size lied.
    void verifierLongueurs() const
    {
        for (const ColonneLue &col : colonnes_) {
            if (col.lu != Lu::TexteLarge && col.lu != Lu::TexteEtroit && col.lu != Lu::Octets)
                continue;
            const SQLLEN place = col.lu == Lu::Octets ? col.largeur : col.largeur - (col.lu == Lu::TexteLarge ? 2 : 1);
            for (SQLULEN r = 0; r < recues_; ++r) {
                if (col.indicateurs[r] == SQL_NO_TOTAL || col.indicateurs[r] > place)
                    throw platform::DbException(platform::EngineFailure,
                                                QStringLiteral("A value is longer than its column's declared size"));
            }
        }
    }

    platform::OdbcStatement stmt_;
    std::vector<ColonneLue> colonnes_;
    std::vector<SQLUSMALLINT> etats_;
    SQLULEN parBloc_ = 0;
    SQLULEN recues_ = 0;
    SQLLEN ligne_ = -1;
    bool fini_ = false;
};

} // namespace

std::unique_ptr<LecteurLignes> lireLignesOdbc(platform::JetDatabase &db, const QString &sql, const QSqlRecord &colonnes)
{
    SQLHDBC dbc = platform::odbcConnection(db);
    if (!dbc || colonnes.isEmpty())
        return nullptr;
    const bool textesLarges = platform::odbcTakesWideTexts(dbc);
    std::vector<ColonneLue> lues;
    SQLLEN parLigne = 0;
    for (int i = 0; i < colonnes.count(); ++i) {
        std::optional<ColonneLue> col = colonneLue(colonnes.field(i), textesLarges);
        if (!col)
            return nullptr;
        parLigne += col->largeur + SQLLEN(sizeof(SQLLEN));
        lues.push_back(std::move(*col));
    }
    // Blocks of up to a thousand rows, in about 4 MB of buffers.
    const SQLULEN parBloc = SQLULEN(std::clamp<SQLLEN>((4 << 20) / parLigne, 1, 1000));
    auto lecture = std::make_unique<LectureOdbc>(db, std::move(lues));
    if (!lecture->preparer(parBloc))
        return nullptr;
    lecture->executer(sql);
    return lecture;
}

} // namespace dbconvert
