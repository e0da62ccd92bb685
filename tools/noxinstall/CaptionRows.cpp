// Rows of the captions database; see CaptionRows.h.
#include "tools/noxinstall/CaptionRows.h"

#include "datalayer/schema/DatabaseWriter.h"
#include "tools/noxinstall/SystemRows.h"

#include <QString>

namespace noxinstall {

// Holds the caption table and writes it, together with the system messages, into the language
// tables through a DatabaseWriter. writeCaptionRows walks captions(), reduces each French key to
// its stored form with storedKey, and has insertCaption add one row per table under that key; the
// wordings go through stripEndings. System messages follow under a prefixed key and skip both
// reductions. The key is what ties the languages together, so it is worked out once per caption
// and shared by its rows. The first insert that fails ends the whole run with false.
const QList<Caption> &captions()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. Each entry gives the key, then English, German and Dutch in that order. Where a
    // key has placeholders, its wordings keep the same ones in the same order: "sur l'imprimante
    // %s (sur %s)" has two %s in all four texts, and "Imprimante # indisponible!" one #. Write ""
    // for a missing German or Dutch text and do not leave it out, because an omitted member would
    // be a null pointer and writeCaptionRows reads its first character.
    static const QList<Caption> list = {
        {"Oui", "Yes", "Ja", "Ja"},
        {"Non", "No", "Nein", "Nee"},
        {"Projet", "Project", "Projekt", "Project"},
        {"Lot", "Batch", "Los", "Lot"},
        {"Client", "Customer", "Kunde", "Klant"},
        {"Nom", "Name", "Name", "Naam"},
        {"Nom original", "Original name", "Ursprünglicher Name", "Oorspronkelijke naam"},
        {"Nom Devis", "Quotation name", "Angebotsname", "Naam offerte"},
        {"Commande", "Order", "Auftrag", "Bestelling"},
        {"reference1", "Reference 1", "Referenz 1", "Referentie 1"},
        {"reference2", "Reference 2", "Referenz 2", "Referentie 2"},
        {"Etat", "State", "Status", "Status"},
        {"Responsable", "Person in charge", "Verantwortlich", "Verantwoordelijke"},
        {"Remarques", "Remarks", "Bemerkungen", "Opmerkingen"},
        {"Donnees generales", "General data", "Allgemeine Daten", "Algemene gegevens"},
        {"Dates", "Dates", "Daten", "Data"},
        {"Date Creation", "Creation date", "Erstellungsdatum", "Aanmaakdatum"},
        {"Modification", "Modification", "Änderung", "Wijziging"},
        {"Devis", "Quotation", "Angebot", "Offerte"},
        {"Calcul", "Calculation", "Berechnung", "Berekening"},
        {"Semaine livraison", "Delivery week", "Lieferwoche", "Leveringsweek"},
        {"Annee livraison", "Delivery year", "Lieferjahr", "Leveringsjaar"},
        {"Semaine fabrication", "Production week", "Fertigungswoche", "Productieweek"},
        {"Annee fabrication", "Production year", "Fertigungsjahr", "Productiejaar"},
        {"Contact", "Contact", "Kontakt", "Contactpersoon"},
        {"Adresse", "Address", "Adresse", "Adres"},
        {"Adresse_2", "Address 2", "Adresse 2", "Adres 2"},
        {"Code postal", "Postcode", "Postleitzahl", "Postcode"},
        {"Localite", "Town", "Ort", "Plaats"},
        {"Pays", "Country", "Land", "Land"},
        {"Telephone", "Telephone", "Telefon", "Telefoon"},
        {"Fax", "Fax", "Fax", "Fax"},
        {"Mobile", "Mobile", "Mobiltelefon", "GSM"},
        {"EMail", "E-mail", "E-Mail", "E-mail"},
        {"MO", "Labour", "Arbeitszeit", "Arbeid"},
        {"Cumul fabrication", "Cumulate production", "Fertigung kumulieren", "Productie cumuleren"},
        {"Fabrication", "Production", "Fertigung", "Productie"},
        {"Pose", "Fitting", "Montage", "Plaatsing"},
        {"Cumul Pose", "Cumulate fitting", "Montage kumulieren", "Plaatsing cumuleren"},
        {"Pose Vitrage", "Glazing fitting", "Verglasung", "Beglazing"},
        {"Cumul Pose vitrage", "Cumulate glazing fitting", "Verglasung kumulieren", "Beglazing cumuleren"},
        {"Divers", "Miscellaneous", "Verschiedenes", "Diversen"},
        {"Code secteur", "Area code", "Gebietscode", "Sectorcode"},
        {"Initiales", "Initials", "Kürzel", "Initialen"},
        {"Classement", "Classification", "Klassifizierung", "Classificatie"},
        {"Accompte", "Deposit", "Anzahlung", "Voorschot"},
        {"TVA", "VAT", "MwSt.", "BTW"},
        {"Site de production", "Production site", "Fertigungsstandort", "Productievestiging"},
        {"Site de saisie", "Entry site", "Erfassungsstandort", "Invoervestiging"},
        {"Destination tarif", "Tariff destination", "Tarifziel", "Tariefbestemming"},
        {"Version Tarif", "Tariff version", "Tarifversion", "Tariefversie"},
        {"Details Articles", "Article details", "Artikeldetails", "Artikeldetails"},
        {"Details Remarques", "Remark details", "Bemerkungsdetails", "Details opmerkingen"},
        {"Details Tarifs", "Tariff details", "Tarifdetails", "Tariefdetails"},
        {"Details Ensembles", "Set details", "Elementdetails", "Details samenstellingen"},
        {"Reference", "Reference", "Referenz", "Referentie"},
        {"Description", "Description", "Beschreibung", "Omschrijving"},
        {"Decor", "Decor", "Dekor", "Decor"},
        {"Qte", "Qty", "Menge", "Aantal"},
        {"Dimension", "Dimension", "Maß", "Maat"},
        {"Angle 1", "Angle 1", "Winkel 1", "Hoek 1"},
        {"Angle 2", "Angle 2", "Winkel 2", "Hoek 2"},
        {"Prix Achat", "Purchase price", "Einkaufspreis", "Aankoopprijs"},
        {"Prix", "Price", "Preis", "Prijs"},
        {"Imprimer ?", "Print?", "Drucken?", "Afdrukken?"},
        {"Cumuler ?", "Cumulate?", "Kumulieren?", "Cumuleren?"},
        {"Apres ?", "After?", "Danach?", "Na?"},
        {"Largeur", "Width", "Breite", "Breedte"},
        {"Hauteur", "Height", "Höhe", "Hoogte"},
        {"Marge", "Margin", "Marge", "Marge"},
        {"Remise", "Discount", "Rabatt", "Korting"},
        {"Prix public", "List price", "Listenpreis", "Publieksprijs"},
        {"Mes.1", "Meas. 1", "Maß 1", "Maat 1"},
        {"Red.1", "Red. 1", "Abz. 1", "Red. 1"},
        {"Mes.2", "Meas. 2", "Maß 2", "Maat 2"},
        {"Red.2", "Red. 2", "Abz. 2", "Red. 2"},
        {"Decor Int", "Inside decor", "Dekor innen", "Decor binnen"},
        {"Surface", "Area", "Fläche", "Oppervlakte"},
        {"Prix Revient", "Cost price", "Selbstkosten", "Kostprijs"},
        {"Prix Vente", "Sale price", "Verkaufspreis", "Verkoopprijs"},
        {"Prix Net", "Net price", "Nettopreis", "Nettoprijs"},
        {"Prix impose", "Imposed price", "Festpreis", "Opgelegde prijs"},
        {"Synthese des prix", "Price summary", "Preisübersicht", "Prijsoverzicht"},
        {"Profils", "Profiles", "Profile", "Profielen"},
        {"Renforts", "Reinforcements", "Verstärkungen", "Versterkingen"},
        {"Joints", "Gaskets", "Dichtungen", "Dichtingen"},
        {"Accessoires", "Accessories", "Zubehör", "Toebehoren"},
        {"Remplissages", "Fillings", "Füllungen", "Vullingen"},
        {"Supplement Alu", "Aluminium supplement", "Aluminiumzuschlag", "Toeslag aluminium"},
        {"MO Fabrication", "Production labour", "Fertigungszeit", "Productiearbeid"},
        {"MO POSE", "Fitting labour", "Montagezeit", "Plaatsingsarbeid"},
        {"MOPoseVolet", "Shutter fitting labour", "Rollladenmontage", "Plaatsing rolluik"},
        {"MO POSE REMPLISSAGE", "Filling fitting labour", "Füllungsmontage", "Plaatsing vulling"},
        {"Volet", "Shutter", "Rollladen", "Rolluik"},
        {"Service", "Service", "Leistung", "Dienst"},
        {"Allege", "Breast", "Brüstung", "Borstwering"},
        {"Hauteur Allege", "Breast height", "Brüstungshöhe", "Hoogte borstwering"},
        {"Gamme", "Range", "Sortiment", "Gamma"},
        {"Serie", "Series", "Serie", "Reeks"},
        {"Modele de dormant", "Frame model", "Rahmenmodell", "Kadermodel"},
        {"Systeme de parcloses", "Glazing-bead system", "Glasleistensystem", "Glaslatsysteem"},
        {"Renforcement", "Reinforcement", "Verstärkung", "Versterking"},
        {"Ass. Bissectrice", "Mitre joint", "Gehrungsverbindung", "Verstek"},
        {"Ass. Buttant", "Butt joint", "Stumpfstoß", "Stompe verbinding"},
        {"Ass. Traverse", "Transom joint", "Pfostenverbindung", "Tussenstijlverbinding"},
        {"Decor Interieur", "Inside decor", "Dekor innen", "Decor binnen"},
        {"Decor Exterieur", "Outside decor", "Dekor außen", "Decor buiten"},
        {"Vue", "View", "Ansicht", "Zicht"},
        {"Modele de volet", "Shutter model", "Rollladenmodell", "Rolluikmodel"},
        {"Decor Volet", "Shutter decor", "Rollladendekor", "Decor rolluik"},
        {"Decor Tablier", "Curtain decor", "Behangdekor", "Decor pantser"},
        {"Decor LameF", "End slat decor", "Endstabdekor", "Decor eindlat"},
        {"Date modification", "Modified", "Geändert", "Gewijzigd"},
        {"Date calcul", "Calculated", "Berechnet", "Berekend"},
        {"Decor Ouvrant Ext", "Sash outside decor", "", ""},
        {"Decor Ouvrant Int", "Sash inside decor", "", ""},
        {"Decor Pcl Ext Repere", "Bead outside decor", "", ""},
        {"Decor Pcl Int Repere", "Bead inside decor", "", ""},
        {"Decor Coulisse Simple", "Single guide decor", "", ""},
        {"Decor Coulisse Double", "Double guide decor", "", ""},
        {"MO Cumul Fabrication", "Cumulate production labour", "", ""},
        {"MO Cumul Pose", "Cumulate fitting labour", "", ""},
        {"MO Pose Vitrage", "Glazing labour", "", ""},
        {"MO Cumul Pose Vitrage", "Cumulate glazing labour", "", ""},
        {"Coeff thermique", "Thermal coefficient", "Wärmedurchgangskoeffizient", "Warmtecoëfficiënt"},
        {"Modele PetitsBois", "Glazing bar model", "Sprossenmodell", "Roedemodel"},
        {"Modele PetitsBois Ext", "Outside glazing bar model", "", ""},
        {"Modele PetitsBois Int", "Inside glazing bar model", "", ""},
        {"Decor PetitsBois EXT", "Outside glazing bar decor", "", ""},
        {"Decor PetitsBois INT", "Inside glazing bar decor", "", ""},
        {"Dormant", "Frame", "Rahmen", "Kader"},
        {"Ouvrant", "Sash", "Flügel", "Vleugel"},
        {"Parclose", "Glazing bead", "Glasleiste", "Glaslat"},
        {"MainOeuvre", "Labour", "Arbeitszeit", "Arbeid"},
        {"Messages", "Messages", "Meldungen", "Berichten"},
        {"Informations", "Information", "Informationen", "Informatie"},
        {"Poste", "Post", "Arbeitsplatz", "Post"},
        {"Impression", "Printing", "Druck", "Afdrukken"},
        {"Fichier", "File", "Datei", "Bestand"},
        {"Affichage", "View", "Ansicht", "Beeld"},
        {"Imprimer", "Print", "Drucken", "Afdrukken"},
        {"ImprimerPage", "Print page", "Seite drucken", "Pagina afdrukken"},
        {"Fermer", "Close", "Schließen", "Sluiten"},
        {"Page", "Page", "Seite", "Pagina"},
        {"PageDe", "of", "von", "van"},
        {"PageDebut", "First page", "Erste Seite", "Eerste pagina"},
        {"PageUP", "Previous page", "Vorherige Seite", "Vorige pagina"},
        {"PageDn", "Next page", "Nächste Seite", "Volgende pagina"},
        {"PageFin", "Last page", "Letzte Seite", "Laatste pagina"},
        {"PageEntiere", "Whole page", "Ganze Seite", "Volledige pagina"},
        {"LargeurPage", "Page width", "Seitenbreite", "Paginabreedte"},
        {"DeuxPages", "Two pages", "Zwei Seiten", "Twee pagina's"},
        {"PlusieursPages", "Several pages", "Mehrere Seiten", "Meerdere pagina's"},
        {"Pourcent", "Percent", "Prozent", "Procent"},
        {"Annuler", "Cancel", "Abbrechen", "Annuleren"},
        {"Impression en cours ...", "Printing...", "Druck läuft...", "Bezig met afdrukken..."},
        {"Impression de la page %d de", "Printing page %d of", "Drucke Seite %d von", "Afdrukken pagina %d van"},
        {"sur l'imprimante %s (sur %s)", "on printer %s (on %s)", "auf Drucker %s (an %s)", "op printer %s (op %s)"},
        {"Paysage", "Landscape", "Querformat", "Liggend"},
        {"Portrait", "Portrait", "Hochformat", "Staand"},
        {"AucuneImprimanteDefinie!", "No printer defined!", "Kein Drucker definiert!", "Geen printer gedefinieerd!"},
        {"Imprimante # indisponible!", "Printer # not available!", "Drucker # nicht verfügbar!",
         "Printer # niet beschikbaar!"},
        {"(Inconnu)", "(Unknown)", "(Unbekannt)", "(Onbekend)"},
        {"Document archivage", "Archive document", "Archivdokument", "Archiefdocument"},
        {"Etat Nouveau", "State New", "", ""},
        {"Etat Cotes", "State Measured", "", ""},
        {"Etat Fabriquable", "State Ready for production", "", ""},
        {"Etat Fabrique", "State Produced", "", ""},
        {"Etat Fabrique(Optimisation Differee)", "State Produced (deferred optimisation)", "", ""},
        {"Etat EnCommande", "State Ordering", "", ""},
        {"Etat CommandeValidee", "State Order confirmed", "", ""},
        {"Etat Encours", "State In progress", "", ""},
        {"Etat Encours(Optimisation Differee)", "State In progress (deferred optimisation)", "", ""},
        {"Etat Lot", "State Batch", "", ""},
        {"Etat LotEnCours", "State Batch in progress", "", ""},
        {"Etat TermineInformatique(OptimDiff)", "State Computed (deferred optimisation)", "", ""},
        {"Etat TermineInformatique", "State Computed", "", ""},
        {"Service Tout", "Full service", "", ""},
        {"Service NonVitre", "Not glazed", "", ""},
        {"Service VitrageSeul", "Glazing only", "", ""},
        {"Ouv:fixe", "Fixed", "Fest", "Vast"},
        {"Ouv:fixe cadre", "Fixed in frame", "", ""},
        {"Ouv:Francaise", "Side-hung", "Drehflügel", "Draaiend"},
        {"Ouv:OF1", "Side-hung 1", "", ""},
        {"Ouv:OB1", "Tilt and turn 1", "", ""},
        {"Ouv:Oscillo battant", "Tilt and turn", "Dreh-Kipp", "Draaikiep"},
        {"Ouv:Souflet", "Bottom-hung", "Kipp", "Kiep"},
        {"Ouv:Translation", "Sliding", "Schiebe", "Schuivend"},
        {"Ouv:Pivotant", "Pivot", "Schwing", "Pivoterend"},
        {"Ouv:Basculant", "Horizontal pivot", "Wende", "Tuimelend"},
        {"Ouv:Anglaise", "Outward opening", "", ""},
        {"Ouv:OF1 ext", "Side-hung 1 outward", "", ""},
        {"Ouv:Souflet ext", "Bottom-hung outward", "", ""},
        {"Ouv:Italienne", "Top-hung outward", "", ""},
        {"Ouv:OF2", "Side-hung 2", "", ""},
        {"Ouv:OB2", "Tilt and turn 2", "", ""},
        {"Ouv:OF2 ext", "Side-hung 2 outward", "", ""},
        {"Ouv:Interieur", "Inward", "", ""},
        {"Ouv:Porte interieur", "Inward door", "", ""},
        {"Ouv:Porte va et vient", "Swing door", "", ""},
        {"Ouv:va et vient", "Swing", "", ""},
        {"Ouv:Porte exterieur", "Outward door", "", ""},
        {"Ouv:exterieur", "Outward", "", ""},
        {"Ouv:Double porte interieur", "Inward double door", "", ""},
        {"Ouv:Double Porte va et vient", "Double swing door", "", ""},
        {"Ouv:Double porte exterieur", "Outward double door", "", ""},
        {"Ouvrant util", "Opening in use", "", ""},
        {"Coulissant peripherique levant", "Lift and slide", "", ""},
        {"Coulissant peripherique", "Perimeter sliding", "", ""},
        {"Coulissant non peripherique", "Non-perimeter sliding", "", ""},
        {"Type ouverture non-reconnu", "Unknown opening type", "", ""},
        {"Fixe", "Fixed", "Fest", "Vast"},
        {"Frappe interieur 1 vantail", "Inward 1 sash", "", ""},
        {"Frappe exterieur 1 vantail", "Outward 1 sash", "", ""},
        {"Frappe interieur 2 vantaux", "Inward 2 sashes", "", ""},
        {"Frappe exterieur 2 vantaux", "Outward 2 sashes", "", ""},
        {"Frappe avec deux cadres", "Casement with two frames", "", ""},
        {"Porte interieur 1 vantail", "Inward door 1 leaf", "", ""},
        {"Porte exterieur 1 vantail", "Outward door 1 leaf", "", ""},
        {"Porte interieur 2 vantaux", "Inward door 2 leaves", "", ""},
        {"Porte exterieur 2 vantaux", "Outward door 2 leaves", "", ""},
        {"Va et vient 1 vantail", "Swing 1 leaf", "", ""},
        {"Va et vient 2 vantaux", "Swing 2 leaves", "", ""},
        {"Coulissant", "Sliding", "Schiebe", "Schuivend"},
        {"Logique", "Yes/no", "Logisch", "Logisch"},
        {"Numerique", "Numeric", "Numerisch", "Numeriek"},
        {"Liste", "List", "Liste", "Lijst"},
        {"Incremental", "Incremental", "Inkrementell", "Incrementeel"},
        {"Interieure", "Inside", "Innen", "Binnen"},
        {"Exterieure", "Outside", "Außen", "Buiten"},
        {"Interieur", "Inside", "Innen", "Binnen"},
        {"Exterieur", "Outside", "Außen", "Buiten"},
        {"Haut", "Top", "Oben", "Boven"},
        {"Bas", "Bottom", "Unten", "Onder"},
        {"Gauche", "Left", "Links", "Links"},
        {"Droite", "Right", "Rechts", "Rechts"},
        {"Fichier '#' n'existe pas!", "File '#' does not exist!", "Datei '#' existiert nicht!",
         "Bestand '#' bestaat niet!"},
        {"Fichier '#' n'existe pas! Créer?", "File '#' does not exist! Create it?",
         "Datei '#' existiert nicht! Anlegen?", "Bestand '#' bestaat niet! Aanmaken?"},
        {"Chemin data '#' not found", "Data folder '#' not found", "Datenordner '#' nicht gefunden",
         "Gegevensmap '#' niet gevonden"},
        {"ATTENTION! # existe encore. Eviter confusion!", "WARNING! # still exists. Avoid confusion!",
         "ACHTUNG! # existiert noch. Verwechslung vermeiden!", "OPGELET! # bestaat nog. Verwarring vermijden!"},
        {"Message inconnue", "Unknown message", "Unbekannte Meldung", "Onbekend bericht"},
        {"Veuillez patientier...", "Please wait...", "Bitte warten...", "Even geduld..."},
        {"Interface", "Interface", "Schnittstelle", "Interface"},
        {"Non traité", "Not processed", "Nicht verarbeitet", "Niet verwerkt"},
        {"Erreur ouverture base donnees", "Error opening database", "Fehler beim Öffnen der Datenbank",
         "Fout bij openen database"},
        {"Page Tarif existe pas dans Version!", "Tariff page does not exist in this version!", "", ""},
        {"Page Tarif existe pas!", "Tariff page does not exist!", "", ""},
        {"Décor non trouvé", "Decor not found", "Dekor nicht gefunden", "Decor niet gevonden"},
        {"Classe de Prix non trouvée", "Price class not found", "Preisklasse nicht gefunden",
         "Prijsklasse niet gevonden"},
        {"ConfigWMF", "Picture", "Bild", "Afbeelding"},
        {"ConfigDevisCote", "Quotation with dimensions", "Angebot mit Maßen", "Offerte met maten"},
        {"ConfigDevisSansCote", "Quotation without dimensions", "Angebot ohne Maße", "Offerte zonder maten"},
        {"ConfigFA", "Production sheet", "Fertigungsblatt", "Productieblad"},
        {"Francais", "French", "Französisch", "Frans"},
        {"Francais (Alternatif)", "French (alternative)", "", ""},
        {"Neerlandais", "Dutch", "Niederländisch", "Nederlands"},
        {"Neerlandais (Alternatif)", "Dutch (alternative)", "", ""},
        {"Anglais (G.B.)", "English (UK)", "Englisch (GB)", "Engels (VK)"},
        {"Allemande (standard)", "German", "Deutsch", "Duits"},
        {"Espagnol (standard)", "Spanish", "Spanisch", "Spaans"},
        {"Italien (standard)", "Italian", "Italienisch", "Italiaans"},
        {"Polonais (standard)", "Polish", "Polnisch", "Pools"},
        {"Tcheque", "Czech", "Tschechisch", "Tsjechisch"},
        {"Russe", "Russian", "Russisch", "Russisch"},
        {"Espagnol (Catalan)", "Catalan", "Katalanisch", "Catalaans"},
        {"Portugais", "Portuguese", "Portugiesisch", "Portugees"},
        {"Norvegien", "Norwegian", "Norwegisch", "Noors"},
        {"Suedois", "Swedish", "Schwedisch", "Zweeds"},
        {"Danois", "Danish", "Dänisch", "Deens"},
        {"Finnois", "Finnish", "Finnisch", "Fins"},
        {"Francais (Canada)", "French (Canada)", "", ""},
        {"Exportation", "Export", "Export", "Export"},
        {"Assemblages", "Assemblies", "Verbindungen", "Verbindingen"},
        {"Variables", "Variables", "Variablen", "Variabelen"},
        {"Tarif", "Tariff", "Tarif", "Tarief"},
        {"Aucun", "None", "Keiner", "Geen"},
        {"Remplissage", "Filling", "Füllung", "Vulling"},
        {"Vitrage", "Glazing", "Verglasung", "Beglazing"},
        {"Niveau", "Level", "Ebene", "Niveau"},
        {"Elevation", "Item", "Position", "Positie"},
    };
    return list;
}

namespace {

// Software-function letter of the three programs (program code 13).
const char kProgramLetter[] = "I";

// These three tables receive identical rows, for captions and for system messages alike. A caption
// therefore costs three French inserts before its English one: "Oui" gives six rows in all, and
// "Etat Lot", which has no German or Dutch text, gives four.
const char *const kFrenchTables[] = {"tbl_FRA_BEL", "tbl_FRA_FRA", "tbl_FRA_CAN"};

// The stored form of a key: looked-up texts lose a trailing "..." and then a
// trailing ":" (the lookup puts them back), keep 64 characters and no trailing
// blanks. A wording loses the same endings as its key.
QString stripEndings(QString text)
{
    // The order of the two tests matters: a text ending in ":..." loses both endings, while one
    // ending in "...:" loses the colon alone and keeps its dots. One of each is removed at most,
    // and a single full stop stays, as in "MwSt.".
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    // Looked at after the dots are gone, so this sees the character that stood before them. A text
    // ending in "?" or "!" passes through both tests unchanged, as "Imprimer ?" does.
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    // Removing an ending can bare a blank: "Impression en cours ..." first becomes "Impression en
    // cours " and only here "Impression en cours". The loop takes off however many blanks there
    // are, and stops on an empty text because endsWith is then false. Only plain spaces count, so
    // a tab or a no-break space would stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Gives the key under which a caption's rows are stored, the same for each language. The endings
// go before the cut, so the 64 characters are counted on the shortened text: a text of 66
// characters ending in "..." is reduced to 63 and fits whole. Cutting first would leave one of the
// dots in the key, and a lookup that strips all three would then not match.
QString storedKey(const QString &text)
{
    // left(64) returns shorter texts whole, and it counts UTF-16 units, so an accented letter such
    // as the é of "Créer" counts as one rather than as its two bytes.
    QString key = stripEndings(text).left(64);
    // The cut can fall just behind a word and leave a blank at the end, so blanks are removed a
    // second time. With a single blank as the 64th character the key comes out 63 long; a text
    // that was not cut has none left by now and the loop does nothing.
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// Adds one row to the given language table: the key in tRefTraduction, the text in tTraduction and
// the fixed program letter in tFonctionLogiciel. Key and text are passed on as they arrive, so the
// caller does any stripping beforehand. It does not look for an existing row either: two captions
// whose keys reduce to the same form, such as "Total" and "Total:", would both be sent to the
// writer.
bool insertCaption(schema::DatabaseWriter &writer, const char *table, const QString &key, const QString &text)
{
    // The values stand in the same order as the columns, so the two lists have to be changed
    // together. Table name and letter are plain ASCII, for which fromLatin1 is enough; the key and
    // the text come already decoded.
    return writer.insert(
        QString::fromLatin1(table),
        {QStringLiteral("tRefTraduction"), QStringLiteral("tTraduction"), QStringLiteral("tFonctionLogiciel")},
        {key, text, QString::fromLatin1(kProgramLetter)});
}

} // namespace

// Writes the captions first and the system messages after them, and returns true only if no insert
// failed. On a failure it returns at once and undoes nothing itself: if the German row of a
// caption fails, its French and English rows have already been passed to the writer, and no later
// caption or message is tried. A caller that needs all or nothing has to arrange that around this
// call.
bool writeCaptionRows(schema::DatabaseWriter &writer)
{
    for (const Caption &caption : captions()) {
        // The key is decoded as UTF-8 because some keys hold accented letters, as "Non traité"
        // does; read as Latin-1 each of them would turn into two characters and the key would no
        // longer match. It is worked out before the inner loop so that the same value serves for
        // all the tables.
        const QString key = storedKey(QString::fromUtf8(caption.key));
        for (const char *table : kFrenchTables) {
            // The French wording is the key text itself, stripped but not cut to 64 characters, so
            // a longer key would be shortened in tRefTraduction while tTraduction kept the whole
            // text. With keys of at most 64 characters the two columns are equal.
            if (!insertCaption(writer, table, key, stripEndings(QString::fromUtf8(caption.key))))
                return false;
        }
        // English has no test for an empty text, unlike the two languages below, so each caption
        // gets an English row and its entry has to supply this wording. The text is stripped on
        // its own account: "Printing..." is stored as "Printing", beside the key "Impression en
        // cours".
        if (!insertCaption(writer, "tbl_ENG_GBR", key, stripEndings(QString::fromUtf8(caption.en))))
            return false;
        // *caption.de is the first character of the text, zero when the text is empty. The && then
        // skips the insert and the condition as a whole is false, so a missing wording is passed
        // over and is not taken for a failure; false is returned only when an insert was tried and
        // failed. "Etat Nouveau" takes this path, "Oui" does not.
        if (*caption.de && !insertCaption(writer, "tbl_DEU_DEU", key, stripEndings(QString::fromUtf8(caption.de))))
            return false;
        // German and Dutch are tested separately, so an entry may have one and lack the other. The
        // check has to stay in front of insertCaption: without it an empty translation would be
        // stored as a row of its own.
        if (*caption.nl && !insertCaption(writer, "tbl_NDL_BEL", key, stripEndings(QString::fromUtf8(caption.nl))))
            return false;
    }
    // System messages are translated under "Msg:" + their text.
    for (const SystemMessage &message : systemMessages()) {
        // The prefix keeps messages apart from captions: a message whose text equals a caption
        // still gets a key of its own. Neither stripEndings nor storedKey is applied, so dots, a
        // colon or a length beyond 64 characters stay in the key, and a lookup has to use the full
        // text. A message reading "Stop..." would be stored under "Msg:Stop...".
        const QString key = QStringLiteral("Msg:") + QString::fromUtf8(message.text);
        for (const char *table : kFrenchTables) {
            // The stored French wording is the message without the prefix, which belongs to the
            // key only.
            if (!insertCaption(writer, table, key, QString::fromUtf8(message.text)))
                return false;
        }
        // Messages are given an English translation only, so each yields four rows: three French
        // and one English. Nothing is written to the German and Dutch tables for them.
        if (!insertCaption(writer, "tbl_ENG_GBR", key, QString::fromUtf8(message.en)))
            return false;
    }
    return true;
}

} // namespace noxinstall
