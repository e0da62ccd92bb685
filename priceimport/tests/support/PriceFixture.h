// A small parameter database for the price-import tests, and readers of what
// an import wrote into it.
//
// Suppliers 1 (keys its references by decor), 2 (by price class), 3 (glazier).
// Decors 10 "Blanc" (class 100) and 11 "Chêne doré" (class 101); classes 100
// "Standard", 101 "Plaxé", 102 "Laqué".
// Company references (id, text, article, default supplier):
//   1 A1 1 1 | 2 A1B 1 2 | 3 B2 2 2 | 4 IMP 3 1 (article imposes decor 10)
//   5 VIT-4 4 3 (glazing) | 6 Z5 5 1 (no article row) | 7 L'ANGLE 6 1 | 8 ZERO 0 1
// Supplier references: "SF-7" (supplier 1, article 7, decor 10) for an
// article without company reference; "Q-B2" (supplier 2, article 2, class 101).
// Prices: supplier 3 holds a price of articles 1 (5), 2 (6) and 5 (8).
// Glazing price of VIT-4: sPrix1 40, flat rates 20 and 7 for 1.5 and 0 m².
// Descriptions "RS": 1 created in language 5 ("old"), 5 created in 1.
#pragma once

#include "datalayer/schema/Fixture.h"
#include "platform/db/JetDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

namespace pricetest {

inline QString createParametres(schema::Fixture &fx)
{
    const QString path = fx.create(schema::Kind::Parametres);
    fx.exec(path, QString::fromUtf8(R"(
INSERT INTO tbl_Fournisseur (IdFournisseur, tNomFournisseur, oTypeTrtRef) VALUES (1, 'Profils', 1), (2, 'Quinc', 2), (3, 'Verre', 0);
INSERT INTO tbl_Decor (IdDecor, PtrIdClsPrix) VALUES (10, 100), (11, 101);
INSERT INTO tbl_DescId (tOrigine, Id, oLangue, oLangueCreation, tDescription) VALUES
  ('DC', 10, 1, 0, 'Blanc'), ('DC', 11, 1, 0, 'Chêne doré'), ('DC', 10, 0, 1, 'creation row'),
  ('CP', 100, 1, 0, 'Standard'), ('CP', 101, 1, 0, 'Plaxé'), ('CP', 102, 1, 0, 'Laqué'),
  ('RS', 1, 0, 5, NULL), ('RS', 1, 5, 0, 'old'), ('RS', 1, 1, 0, 'ancien'),
  ('RS', 5, 0, 1, NULL), ('RS', 5, 1, 0, 'vitrage');
INSERT INTO tbl_Article (IdArticle, PtrIdDecorImpose) VALUES (1, 0), (2, 0), (3, 10), (4, 0), (6, 0), (7, 0);
INSERT INTO tbl_RefSociete (IdRefSoc, tRefSoc, PtrIdArticle, PtrIdFournDefaut) VALUES
  (1, 'A1', 1, 1), (2, 'A1B', 1, 2), (3, 'B2', 2, 2), (4, 'IMP', 3, 1), (5, 'VIT-4', 4, 3), (6, 'Z5', 5, 1),
  (7, 'L''ANGLE', 6, 1), (8, 'ZERO', 0, 1);
INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix, tRefFournisseur) VALUES
  (1, 7, 10, 0, 'SF-7'), (2, 2, 101, -1, 'Q-B2');
INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, PtrIdClsPrix, sPrix) VALUES
  (3, 1, 1, 0, 5), (3, 2, 1, 0, 6), (3, 5, 1, 0, 8);
INSERT INTO tbl_RempPrix (PtrIdFournisseur, PtrIdRefSoc, sPrix1, sPrixForfait1, sSurfForfait1, sSurfForfait2, sPrixForfait2)
  VALUES (3, 5, 40, 20, 1.5, 0, 7);
)"));
    return path;
}

// Rows of a query on a file through a connection of its own (so only what
// was committed shows), one text per row with the values joined by "|".
inline QStringList rows(const QString &path, const QString &sql)
{
    const QString name = QUuid::createUuid().toString();
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            out << values.join('|');
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// "supplier/article/class=price" of every article price.
inline QStringList prices(const QString &path)
{
    return rows(path, QStringLiteral("SELECT PtrIdFournisseur || '/' || PtrIdArticle || '/' || PtrIdClsPrix || '=' "
                                     "|| sPrix FROM tbl_ArtPrix ORDER BY 1"));
}

// "supplier/article/ptrId/byClass=text" of every supplier reference.
inline QStringList supplierReferences(const QString &path)
{
    return rows(path, QStringLiteral("SELECT PtrIdFournisseur || '/' || PtrIdArticle || '/' || PtrId || '/' || "
                                     "bTypeIdClsPrix || '=' || tRefFournisseur FROM tbl_ArtRefFourn ORDER BY 1"));
}

} // namespace pricetest
