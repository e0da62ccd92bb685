// The streamed XML of the export files; see XmlExport.h.
#include "export/XmlExport.h"

#include "export/ExportValues.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <cstring>
#include <fcntl.h>
#include <string_view>

namespace projectexport {

namespace {

// Bytes gathered before they go to the file: large enough that writes are
// few, small enough that memory stays flat.
constexpr size_t kTampon = 256 * 1024;

// Judges a whole code point; surrogate halves fall in the gap between 0xD7FF and 0xE000 and are
// rejected.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString xmlTexteValide(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A complete pair is copied without asking isXmlChar: it encodes a code point from U+10000
        // to U+10FFFF, all of which XML allows. A half without its partner fails both branches and
        // is dropped.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

std::string xmlTexteEcrit(const QString &valid)
{
    const QByteArray utf8 = valid.toUtf8();
    const std::string_view text(utf8.constData(), size_t(utf8.size()));
    // Also true for an empty text, which has no byte to find.
    if (text.find_first_not_of(" \t\n\r") == std::string_view::npos)
        return std::string();
    std::string out;
    out.reserve(text.size() + 16);
    // Going byte by byte cannot split a character: in UTF-8 every byte of a multi-byte sequence is
    // 0x80 or above, so none equals a character tested here.
    for (size_t i = 0; i < text.size(); ++i) {
        switch (const char c = text[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // "\r\n" and a lone "\r" both read back as one "\n".
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                out += '\n';
            // For "\r\n" nothing is added here; the "\n" follows through the default case on the
            // next turn.
            break;
        default:
            out += c;
        }
    }
    return out;
}

XmlFlux::XmlFlux(const QString &path) : XmlFlux(AT_FDCWD, path, path) {}

XmlFlux::XmlFlux(int dossier, const QString &nom, const QString &chemin)
    : m_chemin(chemin), m_nonEcrit(QStringLiteral("Le fichier ") + chemin + QStringLiteral(" n'est pas écrit.")),
      m_fichier(dossier, nom)
{
    m_ouvert = m_fichier.open();
    if (!m_ouvert)
        signaler();
    // The buffer is emptied only after it has reached kTampon, so it runs past that size; the
    // extra 4096 bytes absorb a small overrun without reallocating.
    m_tampon.reserve(kTampon + 4096);
}

// The unfinished file is removed by its SaveFile.
XmlFlux::~XmlFlux() = default;

void XmlFlux::vider(bool tout)
{
    // Without `tout`, anything below 262144 bytes waits for a later call.
    if (m_tampon.empty() || (!tout && m_tampon.size() < kTampon))
        return;
    // A failed write is kept by the file and refuses the rest: achever
    // reports it.
    if (m_ouvert && !m_refuse)
        m_fichier.write(m_tampon.data(), qint64(m_tampon.size()));
    // Cleared even when nothing was written, so a file that failed to open or was refused does not
    // pile up its text in memory.
    m_tampon.clear();
}

void XmlFlux::signaler()
{
    // One message per file at most: a failure met again in achever or nommer stays silent once the
    // constructor or refuser has spoken.
    if (m_signale)
        return;
    m_signale = true;
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Impossible d'écrire le fichier ") + m_chemin + QStringLiteral(" : ") +
                              m_fichier.errorText(),
                          platform::MsgOkOnly | platform::MsgCritical);
}

// The ">" of a start tag is held back until content arrives, so that an element that receives none
// can still end as "/>".
void XmlFlux::finirDebut()
{
    if (m_debutOuvert) {
        m_tampon += '>';
        m_debutOuvert = false;
    }
}

void XmlFlux::ouvrir(const char *name)
{
    finirDebut();
    m_tampon += '<';
    m_tampon += name;
    m_debutOuvert = true;
    // Only the pointer is kept, so the name must outlive the element; the end tag is written from
    // it.
    m_ouverts.push_back(name);
}

// Closes from the innermost outwards. With A and then an empty B open, the buffer holds "<A><B"
// and fermerJusqua(0) completes it to "<A><B/></A>". A depth already reached closes nothing.
void XmlFlux::fermerJusqua(int profondeur)
{
    while (this->profondeur() > profondeur) {
        if (m_debutOuvert) {
            m_tampon += "/>";
            m_debutOuvert = false;
        } else {
            m_tampon += "</";
            m_tampon += m_ouverts.back();
            m_tampon += '>';
        }
        m_ouverts.pop_back();
    }
    vider(false);
}

// Writes a complete element without entering it in m_ouverts, so the depth is the same before and
// after.
void XmlFlux::feuille(const char *name, const QVariant &value)
{
    finirDebut();
    // Invalid characters go first, then escaping: a text made only of control characters and
    // blanks thus also ends as an empty element.
    const std::string text = xmlTexteEcrit(xmlTexteValide(ex_TexteValeur(value)));
    m_tampon += '<';
    m_tampon += name;
    if (text.empty()) {
        m_tampon += "/>";
    } else {
        m_tampon += '>';
        m_tampon += text;
        m_tampon += "</";
        m_tampon += name;
        m_tampon += '>';
    }
}

void XmlFlux::refuser(const QString &why)
{
    if (m_refuse)
        return;
    // Setting m_signale as well keeps signaler quiet afterwards, so the reason given here is the
    // only message.
    m_refuse = m_signale = true;
    m_fichier.discard();
    platform::showMessage(platform::programTitle(), why, platform::MsgOkOnly | platform::MsgCritical);
}

bool XmlFlux::achever()
{
    // Balises still alive after this do no harm: their destructors find the depth already at 0.
    fermerJusqua(0);
    vider(true);
    if (m_refuse)
        return false;
    if (m_ouvert && m_fichier.finish())
        return true;
    signaler();
    return false;
}

bool XmlFlux::nommer()
{
    if (m_ouvert && m_fichier.commit())
        return true;
    signaler();
    return false;
}

bool XmlFlux::terminer()
{
    // A file that achever could not finish is never offered its name.
    return achever() && nommer();
}

bool nommerEnsemble(XmlFlux &premier, XmlFlux &second, const std::vector<platform::SaveFile *> &avant)
{
    if (!premier.m_ouvert || !second.m_ouvert || premier.m_refuse || second.m_refuse)
        return false;
    // The order is that of the naming: the files of `avant`, then premier, then second.
    std::vector<platform::SaveFile *> fichiers = avant;
    fichiers.push_back(&premier.m_fichier);
    fichiers.push_back(&second.m_fichier);
    if (platform::commitTogether(fichiers))
        return true;
    // Only a file that itself failed is reported, not one that lost its name because another
    // failed.
    for (XmlFlux *flux : {&premier, &second})
        if (flux->m_fichier.failed())
            flux->signaler();
    return false;
}

Balise::Balise(XmlFlux &flux, const char *name) : m_flux(flux)
{
    Q_ASSERT(flux.profondeur() == 0);
    m_flux.ouvrir(name);
    // Taken after opening, so the root has level 1 and its child level 2.
    m_niveau = m_flux.profondeur();
}

Balise::Balise(const Balise &parent, const char *name) : m_flux(parent.m_flux)
{
    Q_ASSERT(m_flux.profondeur() >= parent.m_niveau);
    // Ends any earlier child of the parent that is still open; otherwise the new element would be
    // nested in that child instead of following it.
    m_flux.fermerJusqua(parent.m_niveau);
    m_flux.ouvrir(name);
    m_niveau = m_flux.profondeur();
}

Balise::~Balise()
{
    // Going one below its own level closes this element and whatever is open inside it. If the
    // parent has already closed it, the depth is low enough and nothing happens.
    m_flux.fermerJusqua(m_niveau - 1);
}

void Balise::refuserHorsLimites(const char *name, const QString &ou, const char *quoi) const
{
    m_flux.refuser(QLatin1String(quoi) + QStringLiteral(" hors limites : ") + ou + QStringLiteral(", ") +
                   QLatin1String(name) + QStringLiteral(". ") + m_flux.m_nonEcrit);
}

void Balise::montant(const char *name, const framework::Montant &amount, const QString &ou) const
{
    // Checked before anything is written, so a refused amount leaves no element behind.
    if (amount.horsLimites()) {
        refuserHorsLimites(name, ou, "Montant");
        return;
    }
    (*this)(name, amount.format());
}

void Balise::nombre(const char *name, double value, const QString &text, const QString &ou) const
{
    // Montant serves only as the range check here; what goes into the file is the caller's `text`,
    // with its own number of decimals.
    if (framework::Montant::of(QVariant(value)).horsLimites()) {
        refuserHorsLimites(name, ou, "Valeur");
        return;
    }
    (*this)(name, text);
}

void Balise::operator()(const char *name, const QVariant &value) const
{
    Q_ASSERT(m_flux.profondeur() >= m_niveau);
    // Closes children left open below this level, so the leaf lands directly in this element.
    m_flux.fermerJusqua(m_niveau);
    m_flux.feuille(name, value);
}

} // namespace projectexport
