// The data behind the vocabulary's label routines (Vocabulary.h): for each
// routine the codes it knows and the caption key of each. Internal to the
// data layer; the keys are UTF-8 literals that go to trd_Traduire unchanged.
#pragma once

#include <QList>

namespace datalayer::vocabulary {

struct Entry {
    int code;
    const char *key;
};
using Table = QList<Entry>;

// Opening kinds: the short key is used with the short-form flag; nullptr
// when it is the same as the long one.
struct OpeningEntry {
    int code;
    const char *key;
    const char *shortKey;
};

struct FamilyEntry {
    int code;
    const char *singular;
    const char *plural;
};

// A label made of one to three translated parts: "a", "a (b)", "a + b" or
// "a + b (c)" depending on the form.
enum class Joining { Single, Bracketed, Plus, PlusBracketed };
struct CompoundEntry {
    int first; // codes first..last
    int last;
    Joining joining;
    const char *a;
    const char *b;
    const char *c;
};

inline constexpr char kOuvertureInconnue[] = "Type ouverture non-reconnu";
inline constexpr char kAucun[] = "Aucun";
inline constexpr char kNiveau[] = "Niveau";

const Table &services();
const Table &etats();
const QList<OpeningEntry> &ouvertures();
const Table &chassis();
const Table &calculs();
const QList<CompoundEntry> &categoriesCalcul();
const QList<FamilyEntry> &familles();
const QList<CompoundEntry> &categoriesElement();
const Table &niveauxVarEnv();
const Table &typesVar();
const Table &typesVarUser();
const Table &assemblagesPtb();
const Table &typesTarif(); // codes 1 to 7; 0 is "Aucun" with its brackets
const Table &typesNumerotation();
const Table &typesIntegre();
const Table &typesVolet();
const Table &sensOuverture();
const Table &typesPose();
const Table &typesMainOeuvre();
const Table &typesElement();

// Every plain table above, for the list of keys.
QList<const Table *> allTables();

} // namespace datalayer::vocabulary
