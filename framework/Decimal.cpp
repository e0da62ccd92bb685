// Exact decimal numbers; see Decimal.h.
#include "framework/Decimal.h"

#include "framework/StartupState.h"
#include "platform/os/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace framework {

namespace {

using Magnitude = unsigned __int128;

Magnitude puissanceDix(int n)
{
    Magnitude p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

const Magnitude Unite = puissanceDix(Decimal::Decimales);
// 10^18 whole units: the first magnitude beyond what a Decimal holds.
const Magnitude Limite = puissanceDix(18) * Unite;

} // namespace

Decimal Decimal::deTexte(const char *begin, const char *end)
{
    // The fixed text of std::to_chars: an optional "-", digits, an optional
    // "." and digits.
    Decimal d;
    const char *p = begin;
    if (p < end && *p == '-') {
        d.m_negatif = true;
        ++p;
    }
    Magnitude entier = 0;
    for (; p < end && *p != '.'; ++p) {
        entier = entier * 10 + Magnitude(*p - '0');
        if (entier >= puissanceDix(18)) {
            d.m_horsLimites = true;
            return d;
        }
    }
    Magnitude fraction = 0;
    int chiffres = 0;
    if (p < end)
        ++p;
    for (; p < end && chiffres < Decimales; ++p, ++chiffres)
        fraction = fraction * 10 + Magnitude(*p - '0');
    fraction *= puissanceDix(Decimales - chiffres);
    d.m_magnitude = entier * Unite + fraction;
    if (d.m_magnitude == 0)
        d.m_negatif = false;
    return d;
}

template <typename Flottant> Decimal Decimal::deFlottant(Flottant value)
{
    Decimal d;
    d.m_negatif = value < 0; // a NaN has no sign
    const Flottant magnitude = std::fabs(value);
    // A value that is not a number, or infinite, is no amount at all: it is
    // out of range like a figure too large, never a silent 0.
    if (!std::isfinite(value) || magnitude >= Flottant(1e18)) {
        d.m_horsLimites = true;
        return d;
    }
    // A value that is exactly a whole number of sixteenths (12.5, and every
    // value whose step is an eighth or more, such as 922337203685000.25) is
    // its own decimal of at most four decimals; its shortest text can be
    // shorter than that ("...000.2" reads back as ...000.25).
    const Flottant entier = std::trunc(magnitude);
    const Flottant seiziemes = (magnitude - entier) * 16; // both exact
    if (seiziemes == std::trunc(seiziemes)) {
        d.m_magnitude = Magnitude(quint64(entier)) * Unite + Magnitude(quint64(seiziemes) * 625) * puissanceDix(16);
        if (d.m_magnitude == 0)
            d.m_negatif = false;
        return d;
    }
    // Otherwise the shortest text that reads back as the value: the decimal
    // that was typed. Below 10^18 and above the smallest subnormal it takes
    // well under 400 characters.
    char texte[512];
    const auto [fin, erreur] = std::to_chars(texte, texte + sizeof texte, value, std::chars_format::fixed);
    Q_ASSERT(erreur == std::errc());
    return deTexte(texte, fin);
}

Decimal Decimal::of(double value)
{
    return deFlottant(value);
}

Decimal Decimal::of(float value)
{
    return deFlottant(value);
}

bool Decimal::lireTexte(QStringView texte, double &valeur)
{
    texte = texte.trimmed();
    // The grammar is checked first, since std::from_chars also takes "inf",
    // "infinity" and "nan".
    char chiffres[64];
    if (texte.size() >= qsizetype(sizeof chiffres) || !platform::isNumberText(texte))
        return false;
    // std::from_chars takes no "+".
    if (texte.startsWith(u'+'))
        texte = texte.mid(1);
    qsizetype n = 0;
    for (const QChar c : texte)
        chiffres[n++] = char(c.unicode());
    const bool exposantNegatif = texte.contains(u"e-", Qt::CaseInsensitive);
    double lu = 0;
    const auto [fin, erreur] = std::from_chars(chiffres, chiffres + n, lu);
    if (erreur == std::errc::result_out_of_range && exposantNegatif) {
        valeur = 0; // too small for a double: no figure prints it
        return true;
    }
    if (erreur != std::errc() || fin != chiffres + n || !std::isfinite(lu))
        return false;
    valeur = lu;
    return true;
}

Decimal Decimal::of(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    double d = 0;
    switch (value.typeId()) {
    case QMetaType::Float:
        return of(value.toFloat());
    case QMetaType::QString: {
        const QString texte = value.toString();
        if (lireTexte(texte, d))
            return of(d);
        Decimal h;
        h.m_horsLimites = true;
        h.m_negatif = texte.trimmed().startsWith(QLatin1Char('-'));
        return h;
    }
    default: {
        bool ok = false;
        d = value.toDouble(&ok);
        if (ok)
            return of(d);
        Decimal h;
        h.m_horsLimites = true;
        return h;
    }
    }
}

Decimal Decimal::fromUnits(qint64 units, int decimals)
{
    Decimal d;
    d.m_negatif = units < 0;
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    d.m_magnitude = Magnitude(magnitude) * puissanceDix(Decimales - qBound(0, decimals, Decimales));
    d.m_horsLimites = d.m_magnitude >= Limite;
    return d;
}

Decimal Decimal::operator+(const Decimal &other) const
{
    Decimal d;
    if (m_horsLimites || other.m_horsLimites) {
        d.m_horsLimites = true;
        d.m_negatif = m_horsLimites ? m_negatif : other.m_negatif;
        return d;
    }
    if (m_negatif == other.m_negatif) {
        d.m_magnitude = m_magnitude + other.m_magnitude; // both below 10^38: no wrap
        d.m_negatif = m_negatif;
    } else if (m_magnitude >= other.m_magnitude) {
        d.m_magnitude = m_magnitude - other.m_magnitude;
        d.m_negatif = m_negatif;
    } else {
        d.m_magnitude = other.m_magnitude - m_magnitude;
        d.m_negatif = other.m_negatif;
    }
    if (d.m_magnitude == 0)
        d.m_negatif = false;
    d.m_horsLimites = d.m_magnitude >= Limite;
    return d;
}

Decimal Decimal::arrondi(int decimals) const
{
    if (m_horsLimites)
        return *this;
    const Magnitude pas = puissanceDix(Decimales - qBound(0, decimals, Decimales - 1));
    Decimal d = *this;
    const Magnitude reste = m_magnitude % pas;
    d.m_magnitude -= reste;
    if (reste * 2 >= pas)
        d.m_magnitude += pas;
    if (d.m_magnitude == 0)
        d.m_negatif = false;
    d.m_horsLimites = d.m_magnitude >= Limite;
    return d;
}

bool Decimal::unites(int decimals, qint64 &units) const
{
    decimals = qBound(0, decimals, Decimales - 1);
    const Decimal d = arrondi(decimals);
    if (d.m_horsLimites)
        return false;
    const Magnitude n = d.m_magnitude / puissanceDix(Decimales - decimals);
    if (n > Magnitude(std::numeric_limits<qint64>::max()))
        return false;
    units = d.m_negatif ? -qint64(n) : qint64(n);
    return true;
}

QString Decimal::format(int decimals, bool groupes) const
{
    Q_ASSERT(!m_horsLimites);
    if (m_horsLimites)
        return QString();
    decimals = qBound(0, decimals, Decimales - 1);
    const Decimal d = arrondi(decimals);
    QString entier = QString::number(quint64(d.m_magnitude / Unite));
    if (groupes)
        for (qsizetype at = entier.size() - 3; at > 0; at -= 3)
            entier.insert(at, SeparateurMilliers);
    QString texte = d.m_negatif ? QStringLiteral("-") + entier : entier;
    if (decimals > 0) {
        const quint64 fraction = quint64((d.m_magnitude % Unite) / puissanceDix(Decimales - decimals));
        texte += SeparateurDecimal + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    }
    return texte;
}

} // namespace framework
