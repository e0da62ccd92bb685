// Drawing configurations of the miscellaneous database; see DrawingConfigs.h.
#include "datalayer/divers/DrawingConfigs.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <QComboBox>
#include <QList>
#include <QListWidget>
#include <QVariantMap>

namespace datalayer {

using platform::RecordsetPtr;

namespace {

// Maintains the drawing configurations: four built-in ones with fixed ids, and the users' own with
// higher ids. The routines that list configurations first call div_CreerConfigDessinDefaut, which
// stores any built-in row that is absent with its default column values. Lists show built-in names
// through the translation and user names from the table. Reading a column of an unknown
// configuration falls back to configuration 1.
constexpr int kKeyset = 3; // kav_DATA's cursor code

// Id and caption key of the built-in configurations.
struct BuiltIn {
    qint32 id;
    const char *key;
};
constexpr BuiltIn kWmf{1, "ConfigWMF"};
constexpr BuiltIn kDevisCote{2, "ConfigDevisCote"};
constexpr BuiltIn kDevisSansCote{3, "ConfigDevisSansCote"};
constexpr BuiltIn kFa{4, "ConfigFA"};
// Marks the border between built-in and user configurations: id 5 is already a user's. It must
// rise with each built-in one added, or the new one would also be listed by userConfigs.
constexpr qint32 kLastBuiltIn = 4;

// Translated at each call, so lists do not depend on the name that was stored when the row was
// created.
QString nameOf(const BuiltIn &config)
{
    return framework::trd_Traduire(QString::fromLatin1(config.key));
}

// The users' configurations (id above the built-in ones) in name order.
QList<QPair<qint32, QString>> userConfigs()
{
    RecordsetPtr rs = ouvrirLecture(CnDivers, QStringLiteral("SELECT Id_ConfigDessin, tNomConfigDessin FROM "
                                                             "tbl_ConfigDessin WHERE Id_ConfigDessin > %1 ORDER BY "
                                                             "tNomConfigDessin")
                                                  .arg(kLastBuiltIn));
    QList<QPair<qint32, QString>> configs;
    // Columns are read by position, 0 for the id and 1 for the name, so this must follow the order
    // of the SELECT.
    for (; !rs->eof(); rs->moveNext())
        configs.append({entierDe(rs->value(0)), rs->value(1).toString()});
    fermer(rs);
    return configs;
}

QString configRow(qint32 idConfig)
{
    return QStringLiteral("SELECT * FROM tbl_ConfigDessin WHERE Id_ConfigDessin = %1").arg(idConfig);
}

} // namespace

// The keys are column names of tbl_ConfigDessin and are written as they stand by
// div_CreerConfigDessinDefaut, so a key without a matching column would break the creation of
// rows. Only the four values set from cotes depend on the id: false for configuration 3, true for
// any other.
QVariantMap div_ConfigDessinValeursDefaut(qint32 id)
{
    // The quotation drawing without dimensions shows no frame dimensions.
    const bool cotes = id != kDevisSansCote.id;
    const QString arial = QStringLiteral("Arial");
    return {
        {QStringLiteral("bCoteDormant"), cotes},
        {QStringLiteral("bCoteTravDormant"), cotes},
        {QStringLiteral("bPosTraverseDor"), cotes},
        {QStringLiteral("bPosTraverseOuv"), cotes},
        {QStringLiteral("tPoliceCote"), arial},
        {QStringLiteral("tPolicePosTrav"), arial},
        {QStringLiteral("tPoliceNumTrou"), arial},
        {QStringLiteral("tPoliceRefRemp"), arial},
        {QStringLiteral("sPoliceTailleCote"), 3.0f},
        {QStringLiteral("sPoliceTaillePosTrav"), 3.0f},
        {QStringLiteral("sPoliceTailleNumTrou"), 3.0f},
        {QStringLiteral("sPoliceTailleRefRemp"), 3.0f},
        {QStringLiteral("bPoliceGrasCote"), false},
        {QStringLiteral("bPoliceItalCote"), false},
        {QStringLiteral("bPoliceGrasPosTrav"), false},
        {QStringLiteral("bPoliceItalPosTrav"), false},
        {QStringLiteral("bPoliceGrasNumTrou"), false},
        {QStringLiteral("bPoliceItalNumTrou"), false},
        {QStringLiteral("oPosCote"), 0},
        {QStringLiteral("sDistCote"), 3.5f},
        {QStringLiteral("oTypeSymbole"), 5},
        {QStringLiteral("sTailleSymbole"), 3.0f},
        {QStringLiteral("bTraitRappel"), true},
        {QStringLiteral("sLngTraitRappel"), 2.0f},
        {QStringLiteral("bTraitCoupe"), true},
        {QStringLiteral("bNumTrou"), true},
        {QStringLiteral("bRepVitrage"), false},
        {QStringLiteral("bRefRemp"), false},
        {QStringLiteral("bTraitThermique"), false},
        {QStringLiteral("bRemEnCouleur"), true},
        {QStringLiteral("bDessinEnCouleur"), true},
        {QStringLiteral("bResultFab"), true},
        {QStringLiteral("sEpaisseurTrait"), 0.1f},
        {QStringLiteral("sEchelle"), 1.0f},
        {QStringLiteral("sLargeur"), 6.0f},
        {QStringLiteral("sHauteur"), 6.0f},
    };
}

void div_CreerConfigDessinDefaut()
{
    auto &kav = framework::kavData();
    RecordsetPtr all = kav.OpenRecordset(
        CnDivers, QStringLiteral("SELECT Id_ConfigDessin FROM tbl_ConfigDessin ORDER BY Id_ConfigDessin"), kKeyset,
        false, true);
    // Collected first, so that the reading recordset is closed before any row is added.
    QList<BuiltIn> missing;
    for (const BuiltIn &config : {kWmf, kDevisCote, kDevisSansCote, kFa}) {
        if (!kav.Find(all, QStringLiteral("Id_ConfigDessin = %1").arg(config.id)))
            missing << config;
    }
    fermer(all);
    // Once all four rows exist the routine ends here without writing, which lets the list routines
    // call it each time.
    if (missing.isEmpty())
        return;

    // The selection only supplies the columns for the new rows. It may be empty or hold
    // configuration 1; that row is not changed.
    RecordsetPtr rs = ouvrirModifiable(CnDivers, configRow(kWmf.id));
    for (const BuiltIn &config : missing) {
        rs->addNew();
        rs->setValue(QStringLiteral("Id_ConfigDessin"), config.id);
        // The name is cut to 32 characters, so a long translation can be stored shorter than the
        // lists show it.
        rs->setValue(QStringLiteral("tNomConfigDessin"), nameOf(config).left(32));
        const QVariantMap values = div_ConfigDessinValeursDefaut(config.id);
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            rs->setValue(value.key(), value.value());
        // Each row is saved before the next addNew, so the configurations already stored remain if
        // a later one fails.
        rs->update();
    }
    fermer(rs);
}

QVariant div_ConfigDessinChamp(qint32 idConfig, const QString &colonne)
{
    RecordsetPtr rs = ouvrirLecture(CnDivers, configRow(idConfig));
    // The column is read by name from the row, never put into the statement.
    if (!rs->hasField(colonne)) {
        // Closed before the message, so no recordset stays open while the user reads it.
        fermer(rs);
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("div_ConfigDessinChamp: unknown column '%1'").arg(colonne),
                              platform::MsgOkOnly);
        return QVariant();
    }
    // An id without a row, say 12 after its deletion, reads the column from configuration 1. The
    // column test above still holds because the table is the same. If that row is absent too, the
    // result is an invalid QVariant; no defaults are created here.
    if (rs->eof()) {
        fermer(rs);
        rs = ouvrirLecture(CnDivers, configRow(kWmf.id));
    }
    const QVariant value = rs->eof() ? QVariant() : rs->value(colonne);
    fermer(rs);
    return value;
}

// Builds one string of "#id;name|" entries, each closed by a bar, including the last. It begins
// with "#0;|", an empty choice with id 0, and the user configurations come after all built-in
// ones.
QString div_ConfigDessinComboList(int withDevis)
{
    div_CreerConfigDessinDefaut();
    auto entry = [](qint32 id, const QString &name) {
        return QStringLiteral("#%1;").arg(id) + name + QLatin1Char('|');
    };
    QString list = entry(0, QString()) + entry(kWmf.id, nameOf(kWmf));
    if (withDevis != 0)
        list += entry(kDevisCote.id, nameOf(kDevisCote)) + entry(kDevisSansCote.id, nameOf(kDevisSansCote));
    list += entry(kFa.id, nameOf(kFa));
    for (const auto &config : userConfigs())
        list += entry(config.first, config.second);
    return list;
}

// Accepts a combo box or a list widget; a null pointer or any other control is left alone, and the
// return comes before the default rows are created, so such a call writes nothing.
void div_RemplirConfigDessin(bool withDessin, bool withDevis, QWidget *control)
{
    auto *combo = qobject_cast<QComboBox *>(control);
    auto *listBox = qobject_cast<QListWidget *>(control);
    if (!combo && !listBox)
        return;
    div_CreerConfigDessinDefaut();

    QList<QPair<qint32, QString>> items;
    if (withDessin)
        items.append({kWmf.id, nameOf(kWmf)});
    if (withDevis) {
        items.append({kDevisCote.id, nameOf(kDevisCote)});
        items.append({kDevisSansCote.id, nameOf(kDevisSansCote)});
    }
    // User configurations sit between the quotation drawings and configuration 4 here, whereas
    // div_ConfigDessinComboList puts them last.
    items += userConfigs();
    if (withDessin)
        items.append({kFa.id, nameOf(kFa)});
    // Happens only with both flags false and no user configuration. The blank entry carries id 1,
    // so a selection still leads to an existing configuration.
    if (items.isEmpty())
        items.append({kWmf.id, QStringLiteral(" ")});

    if (combo) {
        combo->clear();
        // addItem stores the id under Qt::UserRole by default, the same role set for the list
        // widget below, so the id is read alike from both controls.
        for (const auto &item : items)
            combo->addItem(item.second, item.first);
    } else {
        listBox->clear();
        for (const auto &item : items) {
            // Constructing the item with listBox as parent also inserts it and gives the widget
            // ownership; adding it again would be wrong.
            auto *row = new QListWidgetItem(item.second, listBox);
            row->setData(Qt::UserRole, item.first);
        }
    }
}

// Unlike the routines built on openShared, it fills no shared recordset here: it hands a FROM
// clause to existeLignes and returns that answer.
bool div_OpenConfigDessin(qint32 idConfig)
{
    return existeLignes(CnDivers, QStringLiteral("FROM tbl_ConfigDessin WHERE Id_ConfigDessin = %1").arg(idConfig));
}

// Returns the name stored in the table, so for a built-in configuration it can differ from the
// translated caption in the lists. Without a row the result is empty.
QString div_ConfigDessinNom(qint32 idConfig)
{
    return premiereValeur(CnDivers, configRow(idConfig), QStringLiteral("tNomConfigDessin")).toString();
}

// The order settles duplicate names: if ids 7 and 12 share one, 7 is returned. An unknown name
// gives 0, the id of the empty choice in div_ConfigDessinComboList.
qint32 div_ConfigDessinId(const QString &nom)
{
    return entierDe(premiereValeur(CnDivers,
                                   QStringLiteral("SELECT Id_ConfigDessin FROM tbl_ConfigDessin WHERE "
                                                  "tNomConfigDessin = %1 ORDER BY Id_ConfigDessin")
                                       .arg(sqlTexte(nom)),
                                   QStringLiteral("Id_ConfigDessin")));
}

} // namespace datalayer
