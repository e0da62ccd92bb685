#include "priceimport/Tariffeed.h"

#include "framework/Files.h"
#include "framework/Handover.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/TestStop.h"
#include "platform/os/TextLineReader.h"
#include "priceimport/DatabaseSource.h"
#include "priceimport/PriceLists.h"
#include "priceimport/PriceUpdater.h"
#include "priceimport/TextSource.h"
#include "priceimport/XmlSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace priceimport {
namespace {

const QString kSection = QStringLiteral("Interfaces");
constexpr int kTexte = 8;

void message(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
}

// A descriptor closed when the run ends, whichever way it ends.
struct Descripteur {
    int fd = -1;
    Descripteur() = default;
    Descripteur(const Descripteur &) = delete;
    Descripteur &operator=(const Descripteur &) = delete;
    ~Descripteur()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The state of one run.
class Import
{
public:
    explicit Import(const ContexteTariffeed &contexte) : m_contexte(contexte) {}
    // False when the source was refused or could not be read, or a list
    // could not be written (each said).
    bool executer();

private:
    bool traiter(const EnregistrementPrix &record);
    void valider();
    bool traiterTexte(int fd, const QString &path, const QString &layout, bool detecter);

    const ContexteTariffeed &m_contexte;
    MiseAJourPrix m_prix;
    ListesImport m_listes;
    SourceBase m_source;
    bool m_sourceBase = false;
    std::function<qint64()> m_horloge;
    qint64 m_derniereValidation = 0; // on m_horloge
    int m_lus = 0;                   // records read from the source
};

bool Import::traiter(const EnregistrementPrix &record)
{
    ++m_lus;
    const bool processed = m_prix.TraiterReference(record);
    const qint64 now = m_horloge();
    if (now - m_derniereValidation >= IntervalleValidation) {
        valider();
        m_derniereValidation = now;
    }
    return processed;
}

void Import::valider()
{
    // Price writes first: a source row goes only once its prices are safe.
    m_prix.valider();
    if (m_sourceBase)
        m_source.valider();
}

bool Import::traiterTexte(int fd, const QString &path, const QString &layout, bool detecter)
{
    platform::TextLineReader reader;
    const QString unreadable = QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas pu être lu !");
    if (!reader.open(fd)) {
        message(unreadable + '\n' + reader.errorString());
        return false;
    }
    // A line longer than any record is listed by its number and read past;
    // the reader keeps only its start, so one endless line costs no memory.
    const LigneSuivante suivante = [this, &reader](QString &line, bool &tropLongue) {
        if (!reader.readLine(line))
            return false;
        tropLongue = reader.lineTooLong();
        if (tropLongue)
            m_listes.ajouterNonTrouve(QStringLiteral("Ligne %1 : plus de %2 caractères, non lue")
                                          .arg(reader.lineNumber())
                                          .arg(reader.maxLineLength()));
        return true;
    };
    auto handOn = [this](EnregistrementPrix &r) { traiter(r); };
    if (layout == QLatin1String("1")) {
        lireDelimite(suivante, detecter, handOn);
    } else if (layout == QLatin1String("2")) {
        lireCleValeur(suivante, handOn, [this](const EnregistrementPrix &r, const QString &raison) {
            m_prix.ListerRefus(r, raison, ErreurReference);
        });
    } else {
        QString line;
        bool tropLongue = false;
        while (suivante(line, tropLongue))
            if (!line.trimmed().isEmpty())
                message(QStringLiteral("Format not supported !"));
    }
    if (reader.failed())
        message(unreadable + '\n' + reader.errorString());
    if (m_contexte.afficher)
        m_contexte.afficher(QString());
    return !reader.failed();
}

bool Import::executer()
{
    QString folder = framework::ph_ReadProcValue(kTexte, kSection, QStringLiteral("Path"), m_contexte.dossierTransfert);
    QString fileName = framework::ph_ReadProcValue(kTexte, kSection, QStringLiteral("FileName"), QString());
    const QString layout =
        framework::ph_ReadProcValue(kTexte, kSection, QStringLiteral("Parameters"), QStringLiteral("1"));
    const bool detecter = fileName.isEmpty();

    m_prix.afficher = m_contexte.afficher;
    m_prix.listes = &m_listes;
    m_prix.OuvrirTables(m_contexte.ouvrirParametres());

    QString path;
    if (!m_contexte.ligneCommande.isEmpty() && m_contexte.ligneCommande != QLatin1String("/StartIt"))
        path = m_contexte.ligneCommande;
    else if (detecter)
        path = platform::resolveNoCase(folder + QStringLiteral("Prix.CSV"));
    else
        path = folder + fileName;
    const QString kind = path.right(4).toUpper();

    const bool base = kind == QLatin1String(".UDL") || kind == QLatin1String(".MDB");
    // A file source is opened once, without following a link and without
    // waiting on a FIFO, and read only from that descriptor once it shows a
    // regular file: a check by name and an opening by name let a FIFO
    // swapped in between them block the program for ever.
    platform::stopHereForTests(QFileInfo(path).fileName());
    Descripteur source;
    if (!base) {
        const platform::SafeOpenResult ouvert = platform::openForReading(platform::resolveNoCase(path));
        if (!ouvert.opened()) {
            // A path that names something else (a FIFO, a folder, a link) is
            // refused for what it is: telling the user it is missing sends
            // them the wrong way. A missing source is no failure of the run.
            const bool absent = ouvert.error == ENOENT;
            if (absent)
                message(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'existe pas !"));
            else if (ouvert.refused())
                message(platform::safeOpenRefusalText(path, ouvert.refusal));
            else
                message(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas pu être lu !\n") +
                        QString::fromLocal8Bit(std::strerror(ouvert.error)));
            m_prix.fermer();
            return absent;
        }
        source.fd = ouvert.fd;
    } else if (!framework::vs_FichierExiste(path)) {
        const bool present = QFileInfo::exists(platform::resolveNoCase(path));
        message(present ? platform::boundedReadError(path, EINVAL)
                        : QStringLiteral("Le fichier ") + path + QStringLiteral(" n'existe pas !"));
        m_prix.fermer();
        return !present;
    }
    if (!m_listes.creer(m_contexte.dossierTemporaire)) {
        m_prix.fermer();
        return false;
    }

    if (m_contexte.horloge) {
        m_horloge = m_contexte.horloge;
    } else {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_horloge = [steady] { return steady->elapsed(); };
    }
    m_derniereValidation = m_horloge();

    bool sourceLue = true; // false when the source was refused or cut short
    bool xmlLu = false;
    QString xmlRefuse; // why an XML source could not be loaded
    bool xmlTropGrand = false;
    if (kind == QLatin1String(".XML")) {
        const LectureXml lecture = TraiterXML(
            source.fd, [this](EnregistrementPrix &r) { traiter(r); }, &xmlRefuse);
        xmlTropGrand = lecture == LectureXml::TropGrande;
        if (lecture != LectureXml::NonChargee)
            xmlRefuse.clear();
        sourceLue = lecture != LectureXml::NonChargee && !xmlTropGrand;
        // A file whose root was walked but held no price record (an empty
        // price list, another program's XML) was not read.
        xmlLu = lecture == LectureXml::Lue && m_lus > 0;
    } else if (base) {
        m_sourceBase = true;
        m_prix.ecrireErreur = [this](int code, const QString &text) { m_source.EcrireErreur(code, text); };
        m_source.OuvrirSource(path, kind.mid(1));
        m_source.TraiterTableImport([this](const EnregistrementPrix &r) { return traiter(r); });
    } else {
        sourceLue = traiterTexte(source.fd, path, layout, detecter);
    }
    valider();
    if (m_sourceBase)
        m_source.FermerSource();
    m_prix.fermer();
    const bool listesEcrites = m_listes.fermer();

    QString closing = QStringLiteral("Traitement de ") + path + QStringLiteral(" terminé !");
    if (kind == QLatin1String(".XML")) {
        // Deleted only once what it held is safely written; a file from
        // which nothing could be read, or some of whose records the database
        // refused, stays for the user to look at.
        if (xmlTropGrand)
            closing += QStringLiteral("\nLe fichier %1 dépasse %2 Mo, la taille la plus grande d'une source XML : "
                                      "rien n'a été importé, le fichier est conservé.")
                           .arg(path)
                           .arg(TailleMaxSourceXml / (1024 * 1024));
        else if (!xmlRefuse.isEmpty())
            closing += QStringLiteral("\nLe fichier ") + path + QStringLiteral(" n'est pas un XML valide (") +
                       xmlRefuse + QStringLiteral(") : rien n'a été importé, le fichier est conservé.");
        else if (!xmlLu)
            closing += QStringLiteral("\nRien n'a pu être lu : le fichier est conservé.");
        else if (m_prix.refuses() > 0)
            closing += QStringLiteral("\nDes enregistrements n'ont pas pu être écrits : le fichier est conservé.");
        else if (!listesEcrites)
            // What matched nothing is then nowhere else.
            closing += QStringLiteral("\nLa liste des articles non trouvés n'a pas pu être écrite : le fichier est "
                                      "conservé.");
        else if (!framework::vs_SupprimerFichier(path))
            closing += QStringLiteral("\nLe fichier n'a pas pu être supprimé.");
    }
    message(closing);
    // A list that was not written whole is not shown: the file under its
    // name is the previous run's.
    if (m_listes.nonTrouveRecu() && m_listes.nonTrouveEcrite())
        ouvrirDansEditeur(m_listes.cheminNonTrouve());
    if (m_listes.nonInterfaceRecu() && m_listes.nonInterfaceEcrite())
        ouvrirDansEditeur(m_listes.cheminNonInterface());
    return sourceLue && listesEcrites;
}

} // namespace

bool TraiterFichier(const ContexteTariffeed &contexte)
{
    return Import(contexte).executer();
}

} // namespace priceimport
