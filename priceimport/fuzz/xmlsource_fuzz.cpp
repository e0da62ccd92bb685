// Fuzz target for the XML price parser: the input is an XML price file. Reads
// every article as the import does; the messages about unknown elements go to
// a sink that answers at once, so a run is not flooded with them.
#include "platform/os/MessageSink.h"
#include "platform/os/fuzz/FuzzSupport.h"
#include "priceimport/XmlSource.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    platform::setMessageSink([](const platform::Message &message) { return platform::defaultAnswer(message.style); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("fuzz.xml"), data, size);
    priceimport::TraiterXML(path, [](priceimport::EnregistrementPrix &record) {
        float value = 0;
        priceimport::lirePrix(record.prix, value);
    });
    return 0;
}
