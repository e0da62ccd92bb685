// Fuzz target for the text price parsers: the input is a price file. Reads it
// line by line as the import does and walks it as a delimited file (separator
// detected and given) and as key=value lines, converting every price.
#include "platform/os/TextLineReader.h"
#include "platform/os/fuzz/FuzzSupport.h"
#include "priceimport/TextSource.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("fuzz.txt"), data, size);
    const auto convert = [](priceimport::EnregistrementPrix &record) {
        float value = 0;
        priceimport::lirePrix(record.prix, value);
    };
    for (int pass = 0; pass < 3; ++pass) {
        platform::TextLineReader reader;
        if (!reader.open(path))
            std::abort(); // the file was just written
        reader.setMaxLineLength(64);
        const priceimport::LigneSuivante suivante = [&reader](QString &line, bool &tropLongue) {
            const bool read = reader.readLine(line);
            tropLongue = reader.lineTooLong();
            return read;
        };
        if (pass < 2)
            priceimport::lireDelimite(suivante, pass == 0, convert);
        else
            priceimport::lireCleValeur(suivante, convert,
                                       [](const priceimport::EnregistrementPrix &, const QString &) {});
    }
    return 0;
}
