// Label routines of the vocabulary; see Vocabulary.h. The tables are plain
// data so that vocabularyCaptionKeys() can list every key they hold.
#include "datalayer/descriptions/Vocabulary.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/descriptions/MemberSides.h"
#include "datalayer/descriptions/VocabularyTables.h"

#include "framework/Translation.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

namespace datalayer {

namespace {

using framework::trd_Traduire;

// The key of a code, nullptr when the table does not list it.
const char *keyOf(const vocabulary::Table &table, int code)
{
    // A linear scan, so the order of rows is free, but a code listed twice would show its first
    // row only.
    for (const vocabulary::Entry &entry : table) {
        if (entry.code == code)
            return entry.key;
    }
    return nullptr;
}

QString label(const vocabulary::Table &table, int code)
{
    // The null test keeps an unlisted code away from the translation and gives the empty text.
    const char *key = keyOf(table, code);
    return key ? trd_Traduire(QString::fromUtf8(key)) : QString();
}

QString tr(const char *key)
{
    return trd_Traduire(QString::fromUtf8(key));
}

// The label of a compound table, the empty text for a code it does not list.
QString compound(const QList<vocabulary::CompoundEntry> &table, int code)
{
    using vocabulary::Joining;
    // Ranges include both ends and the first one that contains the code wins, so the ranges of a
    // table must not overlap.
    for (const vocabulary::CompoundEntry &entry : table) {
        if (code < entry.first || code > entry.last)
            continue;
        // The parts are translated one by one and joined afterwards, so the captions database
        // needs the single words and not the joined text. A row must fill the parts its joining
        // uses: b for Bracketed and Plus, b and c for PlusBracketed.
        switch (entry.joining) {
        case Joining::Single:
            return tr(entry.a);
        case Joining::Bracketed:
            // Element category 5 gives "Ouvrants (cremones)" before translation.
            return tr(entry.a) + QStringLiteral(" (") + tr(entry.b) + QStringLiteral(")");
        case Joining::Plus:
            return tr(entry.a) + QStringLiteral(" + ") + tr(entry.b);
        case Joining::PlusBracketed:
            // Calculation type 110 gives "Evenements + Variables (Regroupements)" before
            // translation.
            return tr(entry.a) + QStringLiteral(" + ") + tr(entry.b) + QStringLiteral(" (") + tr(entry.c) +
                   QStringLiteral(")");
        }
    }
    return QString();
}

[[noreturn]] void unforeseenCode(const char *routine)
{
    // The message comes first because endProgram does not return; the callers rely on that and
    // have no fallback of their own.
    platform::showMessage(platform::programTitle(), QString::fromLatin1(routine), platform::MsgOkOnly);
    platform::endProgram(1);
}

} // namespace

QString sai_ServiceLibelle(int service)
{
    return label(vocabulary::services(), service);
}

QString sai_EtatLibelle(int etat)
{
    // Tested apart from label(), whose empty result would not tell an unlisted state from an empty
    // translation.
    if (keyOf(vocabulary::etats(), etat))
        return label(vocabulary::etats(), etat);
    // The star makes the translation show the text as it stands.
    return trd_Traduire(QStringLiteral("*Etat ") + QString::number(etat));
}

QString par_TypeOuvertureLibelle(int typeOuverture, int shortForm)
{
    for (const vocabulary::OpeningEntry &entry : vocabulary::ouvertures()) {
        // Codes 2 and 12 share the long key "Ouv:Francaise" and differ only in the short form,
        // "Ouv:OF1" against "Ouv:OF2". A row without a short key shows its long one even when the
        // short form is asked.
        if (entry.code == typeOuverture)
            return tr(shortForm != 0 && entry.shortKey ? entry.shortKey : entry.key);
    }
    return tr(vocabulary::kOuvertureInconnue);
}

QString par_TypeChassisLibelle(int typeChassis)
{
    const char *key = keyOf(vocabulary::chassis(), typeChassis);
    // Shares its fallback key with the opening kinds, so an unlisted code never gives the empty
    // key.
    return tr(key ? key : vocabulary::kOuvertureInconnue);
}

QString par_TypeCalculLibelle(int typeCalcul, int withCategory)
{
    const QString text = label(vocabulary::calculs(), typeCalcul);
    if (withCategory == 0)
        return text;
    // A code without a category still gets the separator.
    return compound(vocabulary::categoriesCalcul(), typeCalcul) + QStringLiteral(": ") + text;
}

QString par_FamilleArticleLibelle(int famille, int plural)
{
    for (const vocabulary::FamilyEntry &entry : vocabulary::familles()) {
        if (entry.code == famille)
            return tr(plural != 0 ? entry.plural : entry.singular);
    }
    return QString();
}

QString par_CategorieElementLibelle(int categorie)
{
    return compound(vocabulary::categoriesElement(), categorie);
}

QString par_NiveauVarEnvLibelle(int niveau)
{
    return label(vocabulary::niveauxVarEnv(), niveau);
}

QString TexteTypeVar(int typeVar)
{
    // The check has to precede the label, which would hide an unlisted type behind an empty text.
    if (!keyOf(vocabulary::typesVar(), typeVar))
        unforeseenCode("TexteTypeVar");
    return label(vocabulary::typesVar(), typeVar);
}

QString TexteTypeVarUser(int typeVarUser)
{
    if (!keyOf(vocabulary::typesVarUser(), typeVarUser))
        unforeseenCode("TexteTypeVarUser");
    return label(vocabulary::typesVarUser(), typeVarUser);
}

QString par_AssemblagePtbLibelle(int assemblage)
{
    return label(vocabulary::assemblagesPtb(), assemblage);
}

QString div_TypeTarifNom(int typeTarif, int withBrackets)
{
    // Type 0 is not in the table and is handled here. The brackets apply to it alone; other types
    // ignore the flag.
    if (typeTarif == 0) {
        const QString aucun = tr(vocabulary::kAucun);
        return withBrackets != 0 ? QStringLiteral("[") + aucun + QStringLiteral("]") : aucun;
    }
    return label(vocabulary::typesTarif(), typeTarif);
}

QString par_TypeNumerotationLibelle(int code)
{
    return label(vocabulary::typesNumerotation(), code);
}

QString par_TypeIntegreLibelle(int code)
{
    return label(vocabulary::typesIntegre(), code);
}

QString par_TypeVoletLibelle(int code)
{
    return label(vocabulary::typesVolet(), code);
}

QString par_SensOuvertureLibelle(int code)
{
    return label(vocabulary::sensOuverture(), code);
}

QString par_TypePoseLibelle(int code)
{
    return label(vocabulary::typesPose(), code);
}

QString par_TypeMainOeuvreLibelle(int code)
{
    return label(vocabulary::typesMainOeuvre(), code);
}

QString par_TypeElementLibelle(int code)
{
    return label(vocabulary::typesElement(), code);
}

QString par_NiveauLibelle(int niveau)
{
    // The names of the levels are stored as descriptions of variable ids
    // from 250000 on.
    const QString name = desc_GetDescription(QStringLiteral("VE"), 250000 + niveau);
    if (!name.isEmpty())
        return name;
    return tr(vocabulary::kNiveau) + QLatin1Char(' ') + QString::number(niveau);
}

void par_DecomposeCode(int code, int &units, int &tens)
{
    // The early return keeps single digits out of the formula, where 7 would give tens = -10.
    if (code <= 9) {
        units = code;
        tens = code;
        return;
    }
    units = code % 10;
    // For 137 the units are 7 and the tens (137 - 7 - 100) / 10 = 3. The tens may exceed 9: 215
    // gives units 5 and tens 11.
    tens = (code - units - 100) / 10;
}

QStringList vocabularyCaptionKeys()
{
    QStringList keys;
    auto add = [&keys](const char *key) {
        // Null parts are skipped and keys differing only in case are listed once, in the spelling
        // met first: "Ptb" stays and "PTB" is dropped.
        if (key && !keys.contains(QString::fromUtf8(key), Qt::CaseInsensitive))
            keys << QString::fromUtf8(key);
    };
    // Covers the plain tables; those with other row types are not in allTables() and are walked
    // one by one below.
    for (const vocabulary::Table *table : vocabulary::allTables()) {
        for (const vocabulary::Entry &entry : *table)
            add(entry.key);
    }
    for (const vocabulary::OpeningEntry &entry : vocabulary::ouvertures()) {
        add(entry.key);
        add(entry.shortKey);
    }
    for (const vocabulary::FamilyEntry &entry : vocabulary::familles()) {
        add(entry.singular);
        add(entry.plural);
    }
    for (const auto *table : {&vocabulary::categoriesCalcul(), &vocabulary::categoriesElement()}) {
        for (const vocabulary::CompoundEntry &entry : *table) {
            add(entry.a);
            add(entry.b);
            add(entry.c);
        }
    }
    // Fallback keys live outside the tables and have to be named here to be listed.
    for (const char *key : {vocabulary::kOuvertureInconnue, vocabulary::kAucun, vocabulary::kNiveau})
        add(key);
    for (const QString &key : memberSideCaptionKeys())
        add(key.toUtf8().constData());
    return keys;
}

} // namespace datalayer
