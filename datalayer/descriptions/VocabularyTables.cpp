// The vocabulary's tables of codes and caption keys; see VocabularyTables.h.
// The keys are those of the captions database, spelled as it spells them.
#include "datalayer/descriptions/VocabularyTables.h"

namespace datalayer::vocabulary {

// Holds the code-to-key tables from which the label routines read. Each function builds its table
// once, on the first call, and returns a reference to that constant, so pointers to the tables
// stay usable for the run. Keys are untranslated: the routines look up the code and translate
// afterwards. Plain tables are also gathered by allTables(), which feeds the list of caption keys,
// while the tables with short, plural or compound keys are read by that list directly.
const Table &services()
{
    static const Table t = {{1, "Service Tout"}, {2, "Service NonVitre"}, {3, "Service VitrageSeul"}};
    return t;
}

const Table &etats()
{
    // The codes are not consecutive. A state missing here, 40 for example, is shown by
    // sai_EtatLibelle as its number, so a new state needs a row to get a translated label.
    static const Table t = {
        {0, "Etat Nouveau"},
        {10, "Etat Cotes"},
        {20, "Etat Fabriquable"},
        {30, "Etat Fabrique"},
        {31, "Etat Fabrique(Optimisation Differee)"},
        {60, "Etat EnCommande"},
        {70, "Etat CommandeValidee"},
        {75, "Etat Encours"},
        {76, "Etat Encours(Optimisation Differee)"},
        {80, "Etat Lot"},
        {85, "Etat LotEnCours"},
        {89, "Etat TermineInformatique(OptimDiff)"},
        {90, "Etat TermineInformatique"},
    };
    return t;
}

const QList<OpeningEntry> &ouvertures()
{
    // The second text is the short key, null where the kind has none. Codes 4, 22 and 23 have no
    // row and get the fallback key for unknown openings.
    static const QList<OpeningEntry> t = {
        {0, "Ouv:fixe", nullptr},
        {1, "Ouv:fixe cadre", nullptr},
        {2, "Ouv:Francaise", "Ouv:OF1"},
        {3, "Ouv:Oscillo battant", "Ouv:OB1"},
        {5, "Ouv:Souflet", nullptr},
        {6, "Ouv:Translation", nullptr},
        {7, "Ouv:Pivotant", nullptr},
        {8, "Ouv:Basculant", nullptr},
        {9, "Ouv:Anglaise", "Ouv:OF1 ext"},
        {10, "Ouv:Souflet ext", nullptr},
        {11, "Ouv:Italienne", nullptr},
        {12, "Ouv:Francaise", "Ouv:OF2"},
        {13, "Ouv:Oscillo battant", "Ouv:OB2"},
        {14, "Ouv:Anglaise", "Ouv:OF2 ext"},
        {15, "Ouv:Interieur", "Ouv:Porte interieur"},
        {16, "Ouv:va et vient", "Ouv:Porte va et vient"},
        {17, "Ouv:exterieur", "Ouv:Porte exterieur"},
        {18, "Ouv:Interieur", "Ouv:Double porte interieur"},
        {19, "Ouv:va et vient", "Ouv:Double Porte va et vient"},
        {20, "exterieur", "Ouv:Double porte exterieur"},
        {21, "Ouvrant util", nullptr},
        {24, "Coulissant peripherique levant", nullptr},
        {25, "Coulissant peripherique", nullptr},
        {26, "Coulissant non peripherique", nullptr},
    };
    return t;
}

const Table &chassis()
{
    // These codes are a separate numbering from the opening kinds: 12 is a sliding frame here but
    // "Ouv:Francaise" there, and "Ouvrant util" is 200 here and 21 there. The two tables cannot
    // stand in for each other.
    static const Table t = {
        {0, "Fixe"},
        {1, "Frappe interieur 1 vantail"},
        {2, "Frappe exterieur 1 vantail"},
        {3, "Frappe interieur 2 vantaux"},
        {4, "Frappe exterieur 2 vantaux"},
        {5, "Frappe avec deux cadres"},
        {6, "Porte interieur 1 vantail"},
        {7, "Porte exterieur 1 vantail"},
        {8, "Porte interieur 2 vantaux"},
        {9, "Porte exterieur 2 vantaux"},
        {10, "Va et vient 1 vantail"},
        {11, "Va et vient 2 vantaux"},
        {12, "Coulissant"},
        {200, "Ouvrant util"},
        {254, "Coulissant peripherique"},
        {255, "Coulissant non peripherique"},
    };
    return t;
}

const Table &calculs()
{
    // Rows are grouped by label, not sorted by code, which the linear search allows. Several codes
    // share a key and are told apart only by their category: 15, 18 and 61 all read "Profils", but
    // with the category they become "MO: Profils", "Ptb: Profils" and "Correction: Profils".
    static const Table t = {
        {1, "De pieces"},
        {54, "De pieces"},
        {2, "Recevant une position"},
        {3, "Recevant une dimension"},
        {11, "Profiles"},
        {12, "De renfort"},
        {14, "De cremone"},
        {15, "Profils"},
        {18, "Profils"},
        {61, "Profils"},
        {16, "De cesures"},
        {17, "Modele"},
        {19, "Ptb"},
        {20, "PTB"},
        {31, "PTB"},
        {21, "Assemblage profils"},
        {22, "Assemblage PTB"},
        {60, "Assemblage PTB"},
        {23, "Remplissages"},
        {32, "Remplissages"},
        {24, "Lames"},
        {30, "Modeles, Profils"},
        {40, "Recevant dim + Profil comp"},
        {41, "Recevant dim + Profil acc"},
        {42, "Recevant dim + Accessoire"},
        {43, "Recevant dim + Accessoire avec dim"},
        {44, "Recevant dim + Joint"},
        {45, "Recevant dim + Renfort"},
        {50, "Lineaire"},
        {51, "De surface"},
        {52, "Macro longueur"},
        {53, "Macro surface"},
        {55, "Macro pieces"},
        {62, "Assemblages MR"},
        {100, "Sur profils"},
        {110, "Sur profils"},
        {101, "Sur remplissage"},
        {111, "Sur remplissage"},
        {102, "Sur prof remplis"},
        {112, "Sur prof remplis"},
        {103, "Sur assemblages"},
        {104, "Sur ptb"},
    };
    return t;
}

const QList<CompoundEntry> &categoriesCalcul()
{
    // Each row covers a range of calculation types, both ends included, and a category may need
    // several rows because its codes are scattered: "Profils" takes 1 to 3, 12, 14, 16 and 40 to
    // 45. The ranges do not overlap, so the order of rows has no effect. A type added to calculs()
    // needs a range here too, or its label starts with the bare separator.
    static const QList<CompoundEntry> t = {
        {1, 3, Joining::Single, "Profils", nullptr, nullptr},
        {12, 12, Joining::Single, "Profils", nullptr, nullptr},
        {14, 14, Joining::Single, "Profils", nullptr, nullptr},
        {16, 16, Joining::Single, "Profils", nullptr, nullptr},
        {40, 45, Joining::Single, "Profils", nullptr, nullptr},
        {11, 11, Joining::Single, "Assemblages", nullptr, nullptr},
        {19, 19, Joining::Single, "Assemblages", nullptr, nullptr},
        {15, 15, Joining::Single, "MO", nullptr, nullptr},
        {20, 23, Joining::Single, "MO", nullptr, nullptr},
        {52, 53, Joining::Single, "MO", nullptr, nullptr},
        {55, 55, Joining::Single, "MO", nullptr, nullptr},
        {17, 18, Joining::Single, "Ptb", nullptr, nullptr},
        {30, 32, Joining::Single, "Tarif", nullptr, nullptr},
        {50, 51, Joining::Single, "Macros", nullptr, nullptr},
        {54, 54, Joining::Single, "Macros", nullptr, nullptr},
        {60, 62, Joining::Single, "Correction", nullptr, nullptr},
        {100, 104, Joining::Plus, "Evenements", "Variables", nullptr},
        {110, 112, Joining::PlusBracketed, "Evenements", "Variables", "Regroupements"},
    };
    return t;
}

const QList<FamilyEntry> &familles()
{
    // Singular key first, plural second. Family 0 has the same key for both, so the plural flag
    // changes nothing there. Code 4 and the gaps between 6 and 254 give the empty text.
    static const QList<FamilyEntry> t = {
        {0, "Profils", "Profils"},
        {1, "Renfort", "Renforts"},
        {2, "Joint", "Joints"},
        {3, "Accessoire", "Accessoires"},
        {5, "Vitrage-panneau", "Vitrages et panneaux"},
        {6, "Vitrage compose", "Vitrages composes"},
        {240, "EB Vitrage", "EB Vitrages"},
        {241, "EB Panneau", "EB Panneaux"},
        {243, "EB Intercalaire", "EB Intercalaires"},
        {247, "Style fournisseurs vit: coeff", "Styles fournisseurs vit: coeff"},
        {248, "Style fournisseurs vit: plages", "Styles fournisseurs vit: plages"},
        {249, "Style vitrageC", "Styles vitrageC"},
        {250, "Style de panneaux", "Styles de panneaux"},
        {254, "Profil GRP", "Profils GRP"},
    };
    return t;
}

const QList<CompoundEntry> &categoriesElement()
{
    // Each range holds a single code; the range form is used so that compound() can serve this
    // table as well. Codes 2 and 5 share the word "Ouvrants", and only the bracketed part
    // separates them.
    static const QList<CompoundEntry> t = {
        {1, 1, Joining::Single, "Dormants", nullptr, nullptr},
        {2, 2, Joining::Single, "Ouvrants", nullptr, nullptr},
        {3, 3, Joining::Single, "Liaisons", nullptr, nullptr},
        {4, 4, Joining::Single, "Objets", nullptr, nullptr},
        {5, 5, Joining::Bracketed, "Ouvrants", "cremones", nullptr},
        {6, 6, Joining::Bracketed, "Volet", "Modele", nullptr},
        {7, 7, Joining::Bracketed, "Volet", "Tablier", nullptr},
        {8, 8, Joining::Bracketed, "Volet", "Manoeuvre", nullptr},
    };
    return t;
}

const Table &niveauxVarEnv()
{
    // These are the levels of par_NiveauVarEnvLibelle. par_NiveauLibelle does not read this table:
    // it takes its names from the stored descriptions.
    static const Table t = {
        {1, "AAA"},     {2, "Modifiable"},         {3, "Systeme"},          {4, "Entreprise"},
        {5, "Station"}, {6, "Var ENV Specifique"}, {7, "Var ENV prop AAA"}, {8, "Var ENV prop MOD"},
    };
    return t;
}

const Table &typesVar()
{
    // TexteTypeVar ends the program for a type without a row, so a new type has to be added here
    // before it can be shown.
    static const Table t = {{1, "Logique"}, {2, "Numerique"}, {3, "Liste"}, {4, "Incremental"}};
    return t;
}

const Table &typesVarUser()
{
    // As with typesVar(), a missing row is fatal: TexteTypeVarUser ends the program instead of
    // giving the empty text.
    static const Table t = {{1, "Variables utilisateur saisies"}, {2, "Variables utilisateur calculees"}};
    return t;
}

const Table &assemblagesPtb()
{
    // The "PTB_ASS:" prefix is part of the key and is handed to the translation with it; dropping
    // it would ask for another caption.
    static const Table t = {
        {1, "PTB_ASS:T-Ver cadre"}, {2, "PTB_ASS:T-Hor cadre"}, {3, "PTB_ASS:Croix"},        {4, "PTB_ASS:T-Hor ptb"},
        {5, "PTB_ASS:T-Ver ptb"},   {6, "PTB_ASS:L-ptb"},       {7, "PTB_ASS:Cadre autour"},
    };
    return t;
}

const Table &typesTarif()
{
    // Type 0 is left out on purpose of the lookup: div_TypeTarifNom answers it before reading this
    // table.
    static const Table t = {
        {1, "L & H"}, {2, "L"}, {3, "H"}, {4, "Pourcentage"}, {5, "tSurface"}, {6, "Remplissage"}, {7, "Petits-Bois"},
    };
    return t;
}

const Table &typesNumerotation()
{
    // "Numerique" is also a key of typesVar(), so both labels share one translation.
    static const Table t = {{1, "Numerique"}, {2, "Alphanumerique"}};
    return t;
}

const Table &typesIntegre()
{
    // Code 0 has no row and gives the empty text.
    static const Table t = {{1, "integre (ptb)"}, {2, "Autres types"}};
    return t;
}

const Table &typesVolet()
{
    // These keys are whole captions, unlike the "Volet" rows of categoriesElement(), which are put
    // together from two translated words.
    static const Table t = {{1, "Volet Traditionnel"}, {2, "Volet Integre"}, {3, "Volet exterieur"}};
    return t;
}

const Table &sensOuverture()
{
    // The third key carries the "Ouv:" prefix and the first two do not. It differs from the
    // opening key "Ouv:va et vient" only in case, so the caption list keeps the spelling found
    // here, the plain tables being walked first.
    static const Table t = {{1, "Interieur"}, {2, "Exterieur"}, {3, "Ouv:Va et vient"}};
    return t;
}

const Table &typesPose()
{
    // Code 0 is a real value here with its own label, so a zero from the database reads "Pose en
    // atelier" and not the empty text.
    static const Table t = {{0, "Pose en atelier"}, {1, "Pose sur chantier"}, {2, "Livre non pose"}};
    return t;
}

const Table &typesMainOeuvre()
{
    // Code 0 has no row, in contrast to typesPose(), and gives the empty text.
    static const Table t = {{1, "Fabrication"}, {2, "Pose"}, {3, "Vitrage"}};
    return t;
}

const Table &typesElement()
{
    // The key "Volet" is also the first part of three compound element categories; the caption
    // list holds it once.
    static const Table t = {{1, "Divers"}, {2, "Elevation"}, {3, "Volet"}};
    return t;
}

QList<const Table *> allTables()
{
    // A new plain table must be added here as well: its labels would work without it, but its keys
    // would be missing from vocabularyCaptionKeys(). The order matters only for keys that differ
    // in case, where the first spelling is kept.
    return {&services(),     &etats(),        &chassis(),        &calculs(),    &niveauxVarEnv(),
            &typesVar(),     &typesVarUser(), &assemblagesPtb(), &typesTarif(), &typesNumerotation(),
            &typesIntegre(), &typesVolet(),   &sensOuverture(),  &typesPose(),  &typesMainOeuvre(),
            &typesElement()};
}

} // namespace datalayer::vocabulary
