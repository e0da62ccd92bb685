// The XML of the export files, written to the file as it is produced: a
// large project's document is never held whole in memory. Every datum is an
// element with text (no attributes), and a file is written as the receiving
// system reads it: no XML declaration, UTF-8 without byte-order mark, no
// indentation or line breaks between elements.
//
// Texts come from the databases and may hold anything a user typed: markup
// characters are escaped, and characters that XML cannot hold at all (control
// characters other than tab, line feed and carriage return, unpaired
// surrogates, U+FFFE and U+FFFF) are left out, so a file is always
// well-formed. A text is written in the form a parser reads back: line ends
// as "\n", and a text of white space alone not at all (the element is empty).
//
// The file is written under a temporary name beside its own and takes its
// name, replacing a file there, only when every byte of it was written and
// XmlFlux::nommer (or terminer) succeeds: a reader finds the old file, the
// complete new one, or none. A run that writes several files finishes each
// (achever) and names them together at its end (nommerEnsemble), so that a
// run cut short leaves no new file beside an old one of the same run.
//
// A value that has no figure to write (an amount beyond the currency range)
// refuses the file: its message names the item and the element, nothing
// more is written, and the file never takes its name.
#pragma once

#include "framework/Montant.h"
#include "platform/os/SaveFile.h"

#include <QString>
#include <QVariant>
#include <string>
#include <vector>

namespace projectexport {

class Balise;

// One export file being written.
class XmlFlux
{
public:
    explicit XmlFlux(const QString &path);
    // The file `nom` in the folder open on the descriptor `dossier`, which
    // stays open while the file lives: the file is made, named or removed
    // there whatever the folder's name leads to meanwhile. `chemin` names
    // the file in messages.
    XmlFlux(int dossier, const QString &nom, const QString &chemin);
    // A file not finished by terminer is discarded.
    ~XmlFlux();
    XmlFlux(const XmlFlux &) = delete;
    XmlFlux &operator=(const XmlFlux &) = delete;

    // False when the file could not be created (already reported).
    bool valide() const { return m_ouvert; }
    // Ends the elements still open and writes the rest of the file, which
    // keeps its temporary name. A file that could not be written whole is
    // reported with its path and discarded; false then.
    bool achever();
    // Gives the finished file its name; reported and false when it cannot.
    bool nommer();
    // achever, then nommer.
    bool terminer();
    // Says `why` and refuses the file: the rest is not written and achever
    // fails without a further message.
    void refuser(const QString &why);
    bool refuse() const { return m_refuse; }
    // The sentence that ends the message of a value that refuses the file,
    // saying what is not written ("Le fichier <path> n'est pas écrit." unless
    // told: a run of several files names them all).
    void nonEcrit(const QString &phrase) { m_nonEcrit = phrase; }

private:
    friend class Balise;
    friend bool nommerEnsemble(XmlFlux &premier, XmlFlux &second, const std::vector<platform::SaveFile *> &avant);
    int profondeur() const { return int(m_ouverts.size()); }
    void ouvrir(const char *name);
    // Ends the open elements deeper than `profondeur`.
    void fermerJusqua(int profondeur);
    void feuille(const char *name, const QVariant &value);
    void finirDebut();
    void vider(bool tout);

    void signaler();

    QString m_chemin;
    QString m_nonEcrit;
    platform::SaveFile m_fichier;
    bool m_ouvert = false;
    bool m_signale = false;
    bool m_refuse = false;
    std::string m_tampon;
    std::vector<const char *> m_ouverts; // names of the open elements, outermost first
    bool m_debutOuvert = false;          // the innermost start tag still lacks its ">"
};

// An open element of an XmlFlux, ended when the Balise goes out of scope (or
// when its parent writes again). Names are ASCII literals.
class Balise
{
public:
    // The document's root element.
    Balise(XmlFlux &flux, const char *name);
    // A new last child of `parent`.
    Balise(const Balise &parent, const char *name);
    ~Balise();
    Balise(const Balise &) = delete;
    Balise &operator=(const Balise &) = delete;

    // Appends the child `name` with the value's text (ex_TexteValeur); an
    // empty text (Null included) leaves the element empty.
    void operator()(const char *name, const QVariant &value = QVariant()) const;
    // A new child element, open until the returned Balise ends.
    Balise enfant(const char *name) const { return Balise(*this, name); }
    // Appends the child `name` with the amount formatted "0.00". An amount
    // beyond the currency range refuses the file (XmlFlux::refuser) with a
    // message that names `ou` (the item) and the element.
    void montant(const char *name, const framework::Montant &amount, const QString &ou) const;
    // Appends the child `name` with `text`, the written form of `value`, a
    // price, quantity or length held as a floating-point number; a value that
    // is not a finite number, or is beyond the currency range, refuses the
    // file as montant does.
    void nombre(const char *name, double value, const QString &text, const QString &ou) const;
    XmlFlux &flux() const { return m_flux; }

private:
    // `quoi`: "Montant" for an amount, "Valeur" for any other number.
    void refuserHorsLimites(const char *name, const QString &ou, const char *quoi) const;

    XmlFlux &m_flux;
    int m_niveau; // the flux's depth with this element open
};

// Gives both finished files their names as one change, `premier` first
// (platform::commitTogether), after the finished files `avant` (the run's
// other files, which their owner reports): when a file cannot take its name,
// those named before it get their previous files back. Each XML file that
// failed is reported; false then.
bool nommerEnsemble(XmlFlux &premier, XmlFlux &second, const std::vector<platform::SaveFile *> &avant = {});

// The text without the characters that XML 1.0 cannot hold.
QString xmlTexteValide(const QString &text);

// The bytes of an element's text as the file holds them: UTF-8, markup
// characters escaped, line ends as "\n"; empty for a text of white space alone.
std::string xmlTexteEcrit(const QString &valid);

} // namespace projectexport
