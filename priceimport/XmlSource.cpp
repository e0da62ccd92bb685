// XML price sources, read within a bound; see XmlSource.h.
#include "priceimport/XmlSource.h"

#include "platform/os/BoundedRead.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace priceimport {
namespace {

// Turns an XML price file into records handed one at a time to the caller's callback. The path
// overload opens the file and passes its descriptor to the other overload, which reads the bytes
// within the bound, builds the document, picks the root and walks its groups. Each child of a
// group goes through TraiterArticle, and only records with a reference of either kind reach the
// callback. Unknown content is reported through message and does not stop the walk.
const char *const kRoot = "PrixArticlesFerlinNOX";

void message(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
}

QString nameOf(const framework::XmlNode &node)
{
    return QString::fromUtf8(node.name());
}

// What an article's child other than an element is told by: text the
// reader's "#text" or "#cdata-section"; a comment or a processing instruction
// holds no value and is passed over (empty), so that no message ever shows
// an empty name and no instruction named like a value is read as one.
QString nomNonElement(const framework::XmlNode &node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        return QStringLiteral("#text");
    case pugi::node_cdata:
        return QStringLiteral("#cdata-section");
    default:
        return {};
    }
}

} // namespace

EnregistrementPrix TraiterArticle(const framework::XmlNode &article)
{
    EnregistrementPrix r;
    for (const framework::XmlNode &child : article.children()) {
        if (child.type() != pugi::node_element) {
            if (const QString name = nomNonElement(child); !name.isEmpty())
                message(name);
            continue;
        }
        const QString name = nameOf(child);
        const QString value = framework::xmlTexteNoeud(child);
        // Names are compared exactly, case included, so "prix" would be reported as unknown. When
        // a name occurs twice in one article, the later value replaces the earlier one, even if it
        // is empty.
        if (name == QLatin1String("Reference"))
            r.reference = value;
        else if (name == QLatin1String("ReferenceFournisseur"))
            r.referenceFournisseur = value;
        else if (name == QLatin1String("Description"))
            r.description = value;
        else if (name == QLatin1String("Decor"))
            r.decor = value;
        else if (name == QLatin1String("Classe"))
            r.classe = value;
        else if (name == QLatin1String("Prix"))
            r.prix = value;
        else if (name == QLatin1String("Calcul_PrixForfaitaire"))
            r.forfait = value;
        else
            message(name);
    }
    return r;
}

LectureXml TraiterXML(const QString &path, const TraiterEnregistrement &traiter, QString *raison)
{
    const platform::SafeOpenResult source = platform::openForReading(path);
    if (!source.opened()) {
        if (raison)
            *raison = source.refused() ? platform::safeOpenRefusalText(path, source.refusal)
                                       : QString::fromLocal8Bit(std::strerror(source.error));
        return LectureXml::NonChargee;
    }
    // The result is held in a variable so that the descriptor opened here is closed on every
    // outcome; the overload called never closes it.
    const LectureXml lecture = TraiterXML(source.fd, traiter, raison);
    ::close(source.fd);
    return lecture;
}

LectureXml TraiterXML(int fd, const TraiterEnregistrement &traiter, QString *raison)
{
    QByteArray bytes;
    // Rewinding makes the result independent of the descriptor's current position. A descriptor
    // that cannot seek, such as a pipe, fails here and ends as NonChargee with the system's
    // reason.
    const int erreur = ::lseek(fd, 0, SEEK_SET) == 0 ? platform::readBoundedFd(fd, bytes, TailleMaxSourceXml) : errno;
    if (erreur != 0) {
        if (raison)
            *raison = QString::fromLocal8Bit(std::strerror(erreur));
        return erreur == EFBIG ? LectureXml::TropGrande : LectureXml::NonChargee;
    }
    framework::XmlDocument document;
    if (!framework::xmlChargerOctets(std::move(bytes), document, raison))
        return LectureXml::NonChargee;
    framework::XmlNode root = document->child(kRoot);
    // A document whose root is "Tarif" with nothing before it is therefore still read.
    if (!root)
        root = document->first_child();
    // An empty document is caught here too, since a null node's type is node_null.
    if (root.type() != pugi::node_element)
        return LectureXml::RacineIllisible;
    for (const framework::XmlNode &group : root.children()) {
        if (nameOf(group) != QLatin1String("Articles")) {
            message(QStringLiteral("Non traité"));
            continue;
        }
        // The child's own name is not checked. A comment between articles has no children, so it
        // yields an empty record that the test below drops.
        for (const framework::XmlNode &article : group.children()) {
            EnregistrementPrix r = TraiterArticle(article);
            if (!r.reference.isEmpty() || !r.referenceFournisseur.isEmpty())
                traiter(r);
        }
    }
    // Lue is returned even when no record was handed on, for instance for a root without groups.
    return LectureXml::Lue;
}

} // namespace priceimport
