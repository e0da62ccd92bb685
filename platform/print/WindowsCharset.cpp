// Windows character sets and their code pages; see WindowsCharset.h.
#include "platform/print/WindowsCharset.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

// Code page names as Qt (ICU) and iconv know them.
const char *codePageName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 874:
        return "windows-874";
    case 932:
        return "windows-932";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1252:
        return "windows-1252";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 1361:
        return "CP1361"; // Johab: iconv only
    case 10000:
        return "macintosh";
    }
    // Each page that codePageOfCharset returns has a case above. A page added there needs one here
    // too, or its Decoder stays invalid and decodeCharset reads the text as Latin-1.
    return nullptr;
}

// Bytes fed one at a time; a character comes out once its last byte is in.
class Decoder
{
public:
    explicit Decoder(int codePage)
    {
        const char *name = codePageName(codePage);
        if (!name)
            return;
        qt_ = QStringDecoder(name);
        if (qt_.isValid())
            return;
        // Reached only when Qt has no converter for the name. Naming the byte order keeps iconv
        // from putting a byte order mark before the first character.
        iconv_ = iconv_open("UTF-16LE", name);
        // iconv_open reports failure as -1, not null; storing null lets isValid and the destructor
        // test the handle as a plain pointer.
        if (iconv_ == iconv_t(-1))
            iconv_ = nullptr;
    }
    ~Decoder()
    {
        if (iconv_)
            iconv_close(iconv_);
    }
    // The destructor closes the iconv handle, so a copy would close it a second time.
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    bool isValid() const { return qt_.isValid() || iconv_; }

    QString feed(char byte)
    {
        // The Qt decoder keeps an unfinished character between calls and returns an empty string
        // until it is complete.
        if (qt_.isValid())
            return qt_.decode(QByteArrayView(&byte, 1));
        pending_ += byte;
        char16_t out[8];
        char *in = pending_.data(), *to = reinterpret_cast<char *>(out);
        size_t inLeft = size_t(pending_.size()), outLeft = sizeof out;
        const size_t rc = iconv(iconv_, &in, &inLeft, &to, &outLeft);
        // EINVAL means the input ends inside a character. The bytes stay in pending_ and are
        // converted again from the first one when the next arrives; a fourth byte still incomplete
        // ends the wait and gives the replacement character below.
        if (rc == size_t(-1) && errno == EINVAL && pending_.size() < 4)
            return {}; // a lead byte waiting for its trail
        pending_.clear();
        if (rc == size_t(-1) && to == reinterpret_cast<char *>(out)) {
            // Puts the converter back in its initial state, so a bad sequence does not affect the
            // characters after it.
            iconv(iconv_, nullptr, nullptr, nullptr, nullptr);
            return QString(QChar::ReplacementCharacter);
        }
        return QString::fromUtf16(out, (to - reinterpret_cast<char *>(out)) / 2);
    }

private:
    QStringDecoder qt_;
    iconv_t iconv_ = nullptr;
    QByteArray pending_;
};

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000; // Macintosh
    case 128:
        return 932; // Shift-JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB 2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 255:
        return 437; // OEM
    }
    return 1252; // ANSI, default, symbol and unknown sets
}

QString decodeCharset(QByteArrayView bytes, int charset, QList<int> *unitBytes)
{
    Decoder decoder(codePageOfCharset(charset));
    if (!decoder.isValid()) {
        if (unitBytes)
            unitBytes->fill(1, bytes.size());
        return QString::fromLatin1(bytes);
    }
    QString out;
    out.reserve(bytes.size());
    if (unitBytes)
        unitBytes->clear();
    // Bytes taken since the last output. A one-byte character followed by a two-byte one gives
    // counts 1 and 2: the lead byte yields nothing, so its count carries over to the trail.
    int consumed = 0;
    for (char byte : bytes) {
        ++consumed;
        const QString part = decoder.feed(byte);
        if (part.isEmpty())
            continue;
        out += part;
        if (unitBytes) {
            unitBytes->append(consumed);
            // Keeps one entry per UTF-16 unit; the metafile player draws units marked 0 together
            // with the unit before them.
            for (qsizetype i = 1; i < part.size(); ++i)
                unitBytes->append(0);
        }
        consumed = 0;
    }
    return out;
}

} // namespace platform
