#include "priceimport/PriceUpdater.h"

#include "framework/StartupState.h"
#include "platform/MessageSink.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramInfo.h"

#include <QSqlError>
#include <algorithm>
#include <charconv>

namespace priceimport {
namespace {

qint32 entier(const QVariant &v)
{
    return qint32(v.toLongLong());
}

// A write the engine refused: the record is undone and listed.
struct RefusMoteur {
    QString texte;
};

bool vrai(const QVariant &v)
{
    return !v.isNull() && v.toDouble() != 0;
}

// A single-precision value stored as the double of its shortest decimal
// form, so that 13.1 reads back as 13.1 in any query, not 13.1000003814697.
QVariant simple(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double stored = value;
    std::from_chars(text, written.ptr, stored);
    return stored;
}

} // namespace

QString cleTexte(const QString &text)
{
    return text.toCaseFolded();
}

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
    m_requetes.clear();
}

void MiseAJourPrix::OuvrirTables(const platform::DatabasePtr &parametres)
{
    m_db = parametres;
    m_dernierArticleVide = 0;
    m_traites.clear();
    m_refuses = 0;

    QSqlQuery q = m_db->run(QStringLiteral(
        "SELECT IdRefSoc, tRefSoc, PtrIdArticle, PtrIdFournDefaut FROM tbl_RefSociete ORDER BY tRefSoc"));
    while (q.next()) {
        const RefSociete row{entier(q.value(0)), entier(q.value(2)), entier(q.value(3))};
        const QString text = q.value(1).toString();
        const QString key = cleTexte(text);
        if (!referenceVide(text) && !m_refSoc.contains(key))
            m_refSoc.insert(key, row);
        if (!m_fournisseurArticle.contains(row.article))
            m_fournisseurArticle.insert(row.article, row.fournisseur);
    }
    q = m_db->run(QStringLiteral("SELECT IdFournisseur, oTypeTrtRef FROM tbl_Fournisseur ORDER BY IdFournisseur"));
    while (q.next())
        m_typeTrtRef.insert(entier(q.value(0)), entier(q.value(1)));
    q = m_db->run(QStringLiteral("SELECT IdDecor, PtrIdClsPrix FROM tbl_Decor ORDER BY IdDecor"));
    while (q.next())
        m_classeDecor.insert(entier(q.value(0)), entier(q.value(1)));
    q = m_db->run(QStringLiteral("SELECT IdArticle, PtrIdDecorImpose FROM tbl_Article ORDER BY IdArticle"));
    while (q.next())
        m_articles.insert(entier(q.value(0)), Article{entier(q.value(1))});
    q = m_db->run(QStringLiteral("SELECT rowid, PtrIdFournisseur, PtrIdArticle, oTypePrix, PtrIdClsPrix, "
                                 "sConditionnement, iVenduPar FROM tbl_ArtPrix "
                                 "ORDER BY PtrIdFournisseur, PtrIdArticle, oTypePrix, PtrIdClsPrix"));
    while (q.next()) {
        ArtPrix row;
        row.rowid = q.value(0).toLongLong();
        row.fournisseur = entier(q.value(1));
        row.type = entier(q.value(3));
        row.classe = entier(q.value(4));
        row.conditionnement = q.value(5).toDouble();
        row.venduPar = entier(q.value(6));
        m_prix[entier(q.value(2))].push_back(row);
    }
    q = m_db->run(QStringLiteral("SELECT rowid, PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix, "
                                 "tRefFournisseur FROM tbl_ArtRefFourn ORDER BY tRefFournisseur"));
    while (q.next()) {
        RefFourn row;
        row.rowid = q.value(0).toLongLong();
        row.fournisseur = entier(q.value(1));
        row.article = entier(q.value(2));
        row.ptrId = entier(q.value(3));
        row.parClasse = vrai(q.value(4));
        row.texte = q.value(5).toString();
        m_refFourn.push_back(row);
        const int index = int(m_refFourn.size()) - 1;
        if (!referenceVide(row.texte))
            m_refFournTexte[cleTexte(row.texte)].push_back(index);
        m_refFournCle.emplace(CleRefFourn{row.fournisseur, row.article, row.ptrId, row.parClasse}, index);
    }
    // The language each company reference's description was created in.
    q = m_db->run(QStringLiteral("SELECT Id, oLangueCreation FROM tbl_DescId WHERE tOrigine = 'RS' AND oLangue = 0 "
                                 "ORDER BY rowid"));
    while (q.next())
        if (!m_langueCreation.contains(entier(q.value(0))))
            m_langueCreation.insert(entier(q.value(0)), entier(q.value(1)));
    for (auto [origin, names] : {std::pair{"DC", &m_nomsDecor}, std::pair{"CP", &m_nomsClasse}}) {
        q = m_db->run(QStringLiteral("SELECT tOrigine, Id, oLangue, tDescription FROM tbl_DescId "
                                     "WHERE (tOrigine = ? AND oLangue <> 0) ORDER BY tDescription"),
                      {QString::fromLatin1(origin)});
        while (q.next()) {
            const QString key = cleTexte(q.value(3).toString());
            if (!names->contains(key))
                names->insert(key, entier(q.value(1)));
        }
    }
}

void MiseAJourPrix::valider()
{
    if (m_db && m_db->inTransaction())
        m_db->commit();
}

void MiseAJourPrix::fermer()
{
    valider();
    m_requetes.clear();
    m_db.reset();
}

QSqlQuery &MiseAJourPrix::requete(const QString &sql)
{
    auto &slot = m_requetes[sql];
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(m_db->sqlDatabase());
        if (!slot->prepare(sql))
            throw platform::DbException(m_db->errorOf(*slot));
    }
    return *slot;
}

void MiseAJourPrix::executer(QSqlQuery &query)
{
    if (!m_db->inTransaction())
        m_db->beginTransaction();
    if (!m_pointOuvert) {
        executerRequete(requete(QStringLiteral("SAVEPOINT enregistrement")));
        m_pointOuvert = true;
    }
    executerRequete(query);
}

void MiseAJourPrix::executerRequete(QSqlQuery &query)
{
    for (;;) {
        if (query.exec())
            return;
        const platform::DbError error = m_db->errorOf(query);
        if (error.number == platform::FieldTooSmall)
            throw RefusMoteur{error.description};
        if (error.isLocked()) {
            if (platform::showMessage(platform::programTitle(), error.description, platform::MsgRetryCancel) ==
                platform::AnswerRetry)
                continue;
        } else {
            platform::showMessage(platform::programTitle(), QStringLiteral("Erreur ") + error.hexNumber() +
                                                                QLatin1Char('\n') + error.description);
        }
        platform::endProgram(1);
    }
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
    executerRequete(requete(QStringLiteral("RELEASE enregistrement")));
}

void MiseAJourPrix::annulerEnregistrement()
{
    if (m_pointOuvert) {
        m_pointOuvert = false;
        executerRequete(requete(QStringLiteral("ROLLBACK TO enregistrement")));
        executerRequete(requete(QStringLiteral("RELEASE enregistrement")));
    }
    for (auto it = m_annulations.rbegin(); it != m_annulations.rend(); ++it)
        (*it)();
    m_annulations.clear();
}

void MiseAJourPrix::traiterArticle(const EnregistrementPrix &r, float prix)
{
    qint32 idRefSoc = 0, article = 0, fournisseur = 0, decor = 0, classe = 0;
    bool parRefSoc = false;
    if (auto it = m_refSoc.constFind(cleTexte(r.reference)); it != m_refSoc.cend()) {
        idRefSoc = it->id;
        article = it->article;
        fournisseur = it->fournisseur;
        parRefSoc = true;
    } else {
        const QString text = referenceVide(r.referenceFournisseur) ? r.reference : r.referenceFournisseur;
        if (auto rows = m_refFournTexte.constFind(cleTexte(text)); rows != m_refFournTexte.cend() && !rows->empty()) {
            const RefFourn &row = m_refFourn[rows->front()];
            article = row.article;
            (row.parClasse ? classe : decor) = row.ptrId;
            fournisseur = m_fournisseurArticle.value(article, 0);
        }
    }
    if (article == 0) {
        listerNonTrouve(r, prix);
        return;
    }

    if (!r.decor.isEmpty() && decor == 0 && r.decor.toUpper() != QLatin1String("NEUTRE")) {
        if (auto it = m_nomsDecor.constFind(cleTexte(r.decor)); it != m_nomsDecor.cend())
            decor = *it;
        else
            listerManque(r.decor, QStringLiteral("Décor non trouvé"), ErreurDecor);
    }
    if (decor != 0)
        if (auto it = m_classeDecor.constFind(decor); it != m_classeDecor.cend())
            classe = *it;
    if (!r.classe.isEmpty() && classe == 0) {
        if (auto it = m_nomsClasse.constFind(cleTexte(r.classe)); it != m_nomsClasse.cend())
            classe = *it;
        else
            listerManque(r.classe, QStringLiteral("Classe de Prix non trouvée"), ErreurClasse);
    }

    const auto fiche = m_articles.constFind(article);
    if (fiche == m_articles.cend()) {
        listerNonTrouve(r, prix);
        return;
    }
    if (fiche->decorImpose != 0)
        classe = 0;

    // Other suppliers' prices give way only to a price that is then written.
    if (prix != 0 && fournisseur != 0 && article != m_dernierArticleVide) {
        viderAutresFournisseurs(article, fournisseur);
        m_annulations.push_back([this, before = m_dernierArticleVide] { m_dernierArticleVide = before; });
        m_dernierArticleVide = article;
    }
    if (prix != 0)
        ecrirePrix(article, fournisseur, classe, prix);

    if (parRefSoc && !referenceVide(r.referenceFournisseur) && r.referenceFournisseur != r.reference) {
        // A supplier missing from its table keys its references by decor.
        const bool parClasse = fournisseur != 0 && m_typeTrtRef.value(fournisseur, 0) == 2;
        ecrireRefFournisseur(fournisseur, article, parClasse ? classe : decor, parClasse, r.referenceFournisseur);
    }
    if (!r.description.isEmpty())
        ecrireDescription(idRefSoc, r.description);
    m_traites.insert(article);
}

void MiseAJourPrix::traiterVitrage(const EnregistrementPrix &r, float prix)
{
    const auto it = m_refSoc.constFind(cleTexte(r.reference));
    if (it == m_refSoc.cend())
        return; // an unknown glazing reference is skipped without a word
    if (it->id == 0) {
        listerNonTrouve(r, prix);
        return;
    }
    if (prix != 0) {
        QSqlQuery &find = requete(QStringLiteral(
            "SELECT rowid, sPrix1, sPrixForfait1, sSurfForfait1, sSurfForfait2, sPrixForfait2 FROM tbl_RempPrix "
            "WHERE PtrIdFournisseur = ? AND PtrIdRefSoc = ? ORDER BY rowid LIMIT 1"));
        find.bindValue(0, it->fournisseur);
        find.bindValue(1, it->id);
        executer(find);
        qint64 rowid = 0;
        float prix1 = 0, forfait1 = 0, surface1 = 0, surface2 = 0, forfait2 = 0;
        if (find.next()) {
            rowid = find.value(0).toLongLong();
            prix1 = find.value(1).toFloat();
            forfait1 = find.value(2).toFloat();
            surface1 = find.value(3).toFloat();
            surface2 = find.value(4).toFloat();
            forfait2 = find.value(5).toFloat();
        }
        find.finish();
        if (rowid == 0) {
            QSqlQuery &add = requete(QStringLiteral("INSERT INTO tbl_RempPrix (PtrIdFournisseur, PtrIdRefSoc) "
                                                    "VALUES (?, ?)"));
            add.bindValue(0, it->fournisseur);
            add.bindValue(1, it->id);
            executer(add);
            rowid = add.lastInsertId().toLongLong();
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
        QSqlQuery &save = requete(QStringLiteral("UPDATE tbl_RempPrix SET sPrix1 = ?, sPrixForfait1 = ?, "
                                                 "sPrixForfait2 = ? WHERE rowid = ?"));
        save.bindValue(0, simple(prix1));
        save.bindValue(1, simple(forfait1));
        save.bindValue(2, simple(forfait2));
        save.bindValue(3, rowid);
        executer(save);
    }
    if (!r.description.isEmpty())
        ecrireDescription(it->id, r.description);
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

void MiseAJourPrix::viderAutresFournisseurs(qint32 article, qint32 fournisseur)
{
    auto it = m_prix.find(article);
    if (it == m_prix.end())
        return;
    std::vector<ArtPrix> &rows = *it;
    m_annulations.push_back([this, article, before = rows] { m_prix[article] = before; });
    QSqlQuery &remove = requete(QStringLiteral("DELETE FROM tbl_ArtPrix WHERE rowid = ?"));
    for (const ArtPrix &row : rows) {
        if (row.fournisseur == fournisseur)
            continue;
        remove.bindValue(0, row.rowid);
        executer(remove);
    }
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](const ArtPrix &row) { return row.fournisseur != fournisseur; }),
        rows.end());
}

void MiseAJourPrix::ecrirePrix(qint32 article, qint32 fournisseur, qint32 classe, float prix)
{
    std::vector<ArtPrix> &rows = m_prix[article];
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ArtPrix &row) {
        return row.fournisseur == fournisseur && row.type == 1 && row.classe == classe && row.conditionnement == 0 &&
               row.venduPar == 0;
    });
    if (found != rows.end()) {
        QSqlQuery &edit = requete(QStringLiteral("UPDATE tbl_ArtPrix SET sPrix = ? WHERE rowid = ?"));
        edit.bindValue(0, simple(prix));
        edit.bindValue(1, found->rowid);
        executer(edit);
        return;
    }
    QSqlQuery &add = requete(QStringLiteral("INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, "
                                            "PtrIdClsPrix, sConditionnement, iVenduPar, sPrix) "
                                            "VALUES (?, ?, 1, ?, 0, 0, ?)"));
    add.bindValue(0, fournisseur);
    add.bindValue(1, article);
    add.bindValue(2, classe);
    add.bindValue(3, simple(prix));
    executer(add);
    ArtPrix row;
    row.rowid = add.lastInsertId().toLongLong();
    row.fournisseur = fournisseur;
    row.type = 1;
    row.classe = classe;
    rows.push_back(row);
    m_annulations.push_back([this, article] { m_prix[article].pop_back(); });
}

void MiseAJourPrix::indexerTexte(int index)
{
    const QString &text = m_refFourn[index].texte;
    if (referenceVide(text))
        return;
    std::vector<int> &rows = m_refFournTexte[cleTexte(text)];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), index), index);
}

void MiseAJourPrix::changerTexte(int index, const QString &text)
{
    // The row keeps its place; only the text it is found by changes.
    RefFourn &row = m_refFourn[index];
    if (auto old = m_refFournTexte.find(cleTexte(row.texte)); old != m_refFournTexte.end())
        old->erase(std::remove(old->begin(), old->end(), index), old->end());
    row.texte = text;
    indexerTexte(index);
}

void MiseAJourPrix::ecrireRefFournisseur(qint32 fournisseur, qint32 article, qint32 ptrId, bool parClasse,
                                         const QString &text)
{
    const CleRefFourn key{fournisseur, article, ptrId, parClasse};
    if (auto it = m_refFournCle.find(key); it != m_refFournCle.end()) {
        RefFourn &row = m_refFourn[it->second];
        QSqlQuery &edit = requete(QStringLiteral("UPDATE tbl_ArtRefFourn SET tRefFournisseur = ? WHERE rowid = ?"));
        edit.bindValue(0, text);
        edit.bindValue(1, row.rowid);
        executer(edit);
        const int index = it->second;
        m_annulations.push_back([this, index, before = row.texte] { changerTexte(index, before); });
        changerTexte(index, text);
        return;
    }
    QSqlQuery &add = requete(QStringLiteral("INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, "
                                            "bTypeIdClsPrix, tRefFournisseur) VALUES (?, ?, ?, ?, ?)"));
    add.bindValue(0, fournisseur);
    add.bindValue(1, article);
    add.bindValue(2, ptrId);
    add.bindValue(3, parClasse ? -1 : 0);
    add.bindValue(4, text);
    executer(add);
    RefFourn row{add.lastInsertId().toLongLong(), fournisseur, article, ptrId, parClasse, text};
    m_refFourn.push_back(row);
    const int index = int(m_refFourn.size()) - 1;
    m_refFournCle.emplace(key, index);
    indexerTexte(index);
    m_annulations.push_back([this, key, index] {
        changerTexte(index, QString());
        m_refFournCle.erase(key);
        m_refFourn.pop_back();
    });
}

void MiseAJourPrix::ecrireDescription(qint32 idRefSoc, const QString &description)
{
    // A record found through its supplier's reference has no company
    // reference whose description could change; no row is ever created.
    const int langue = m_langueCreation.value(idRefSoc, 0);
    if (idRefSoc == 0 || langue == 0)
        return;
    QSqlQuery &edit = requete(QStringLiteral(
        "UPDATE tbl_DescId SET tDescription = ? WHERE rowid = "
        "(SELECT rowid FROM tbl_DescId WHERE tOrigine = 'RS' AND oLangue = ? AND Id = ? ORDER BY rowid LIMIT 1)"));
    edit.bindValue(0, description);
    edit.bindValue(1, langue);
    edit.bindValue(2, idRefSoc);
    executer(edit);
}

void MiseAJourPrix::ArticlesNonTrouves()
{
    QSqlQuery q = m_db->run(QStringLiteral(
        "SELECT tRefSoc, PtrIdArticle, IdRefSoc FROM tbl_RefSociete WHERE PtrIdArticle <> 0 ORDER BY tRefSoc"));
    while (q.next())
        if (!m_traites.contains(entier(q.value(1))))
            listes->ajouterNonInterface(q.value(0).toString());
}

} // namespace priceimport
