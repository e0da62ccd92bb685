#include "priceimport/XmlSource.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

namespace priceimport {
namespace {

const char *const kRoot = "PrixArticlesFerlinNOX";

void message(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
}

QString nameOf(const framework::XmlNode &node)
{
    return QString::fromUtf8(node.name());
}

} // namespace

EnregistrementPrix TraiterArticle(const framework::XmlNode &article)
{
    EnregistrementPrix r;
    for (const framework::XmlNode &child : article.children()) {
        const QString name = nameOf(child);
        const QString value = framework::xmlTexteNoeud(child);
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
    framework::XmlDocument document;
    if (!framework::xmlCharger(path, document, raison))
        return LectureXml::NonChargee;
    framework::XmlNode root = document->child(kRoot);
    if (!root)
        root = document->first_child();
    if (root.type() != pugi::node_element)
        return LectureXml::RacineIllisible;
    for (const framework::XmlNode &group : root.children()) {
        if (nameOf(group) != QLatin1String("Articles")) {
            message(QStringLiteral("Non traité"));
            continue;
        }
        for (const framework::XmlNode &article : group.children()) {
            EnregistrementPrix r = TraiterArticle(article);
            if (!r.reference.isEmpty() || !r.referenceFournisseur.isEmpty())
                traiter(r);
        }
    }
    return LectureXml::Lue;
}

} // namespace priceimport
