// The message for dimension values left out; see DimensionValueNotice.h.
#include "drawing/dimensions/DimensionValueNotice.h"

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/dimensions/DimensionValue.h"
#include "drawing/model/DrawingModel.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace drawing {

namespace {

// At most this many texts of one dimension or chain, and this many
// dimensions or chains, are named; the count says the rest.
constexpr int TextesNommes = 4;
constexpr int GroupesNommes = 4;

// A chain: the chained dimensions of one kind on one side at one level.
struct Chaine {
    qint32 type = 0;
    bool oppose = false;
    qint32 niveau = 0;
    bool operator==(const Chaine &) const = default;
};

std::optional<Chaine> chaineDe(const Primaire &e)
{
    if (e.Nature != 21 || !TableCotes.contains(e.DebutChaine))
        return std::nullopt;
    const qint32 type = TableCotes[e.DebutChaine].TypeCote;
    if (type != 11 && type != 12)
        return std::nullopt;
    const PointsCote points = LitPointsCote(e.DebutChaine);
    if (points.count == 0)
        return std::nullopt;
    return Chaine{type, CoteOpposee(type, points), NiveauCote(points)};
}

// Where a chained dimension starts and ends along its chain, in drawing mm.
std::pair<double, double> bornesDansChaine(const Primaire &e, const Chaine &c)
{
    const PointsCote points = LitPointsCote(e.DebutChaine);
    const double o = c.type == 11 ? e.X1 : e.Y1;
    const auto &ecarts = c.type == 11 ? points.dx : points.dy;
    return std::minmax(o + ecarts[1], o + ecarts[2]);
}

// The shown dimensions of chain c, from its left (or lower) end.
std::vector<qint32> membresChaine(const Chaine &c)
{
    std::vector<std::pair<double, qint32>> membres;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire e = TablePrimaires[i];
        if (EstCalqueVisible(e.Calque) && chaineDe(e) == c)
            membres.emplace_back(bornesDansChaine(e, c).first, i);
    }
    std::stable_sort(membres.begin(), membres.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<qint32> out;
    for (const auto &m : membres)
        out.push_back(m.second);
    return out;
}

// "de la chaîne de cotes du bas (1600 en tout)": its side, and the span of
// its shown dimensions along it.
QString nomChaine(const Chaine &c)
{
    double debut = INFINITY, fin = -INFINITY;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire e = TablePrimaires[i];
        if (!EstCalqueVisible(e.Calque) || chaineDe(e) != c)
            continue;
        const auto [a, b] = bornesDansChaine(e, c);
        debut = std::min(debut, a);
        fin = std::max(fin, b);
    }
    const QString cote = c.type == 11 ? (c.oppose ? QStringLiteral("du haut") : QStringLiteral("du bas"))
                                      : (c.oppose ? QStringLiteral("de droite") : QStringLiteral("de gauche"));
    QString nom = QStringLiteral("de la chaîne de cotes %1").arg(cote);
    bool ok = false;
    const QString total = fin >= debut
                              ? FormateValeurCote(float(fin - debut), LibelleUniteCotes, false, DiviseurCotes, 1, &ok)
                              : QString();
    if (ok)
        nom += QStringLiteral(" (%1 en tout)").arg(total);
    return nom;
}

// "de la cote horizontale", "du rayon"...: a dimension by its kind.
QString nomCote(const Primaire &e)
{
    switch (TableCotes.contains(e.DebutChaine) ? TableCotes[e.DebutChaine].TypeCote : 0) {
    case 1:
        return QStringLiteral("de la cote horizontale");
    case 2:
        return QStringLiteral("de la cote verticale");
    case 3:
        return QStringLiteral("de la cote alignée");
    case 4:
        return QStringLiteral("de la cote angulaire");
    case 5:
    case 6:
    case 8:
        return QStringLiteral("du rayon");
    case 7:
        return QStringLiteral("de la note");
    case 9:
        return QStringLiteral("de la distance");
    default:
        return QStringLiteral("de la cote");
    }
}

// "a, b et c".
QString enumere(const QStringList &l)
{
    if (l.size() < 2)
        return l.value(0);
    return l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + l.last();
}

// "et 1 autre", "et 3 autres".
QString autres(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 autre") : QStringLiteral("%1 autres").arg(n);
}

// "1re", "2e": a rank as French writes it of a dimension (la cote).
QString rang(qsizetype n)
{
    return n == 1 ? QStringLiteral("1re") : QStringLiteral("%1e").arg(n);
}

// A text of the values left out of one group, with how many, and for a
// chain the ranks of those values from its left (or lower) end, which tell
// them apart where it holds one text several times ("« 50 »" of eight 50s).
struct TexteOmis {
    QString texte;
    int n = 0;
    std::vector<qsizetype> rangs;
};

// The values of one dimension or chain: each text once with its count, in
// the order met.
struct Groupe {
    std::optional<Chaine> chaine;
    qint32 element = 0;
    QString nom;
    std::vector<TexteOmis> textes;
    int total = 0;
    std::vector<qint32> membres; // a chain's shown dimensions, from its start
};

QString decrit(const Groupe &g)
{
    QStringList textes;
    int nommes = 0;
    for (TexteOmis t : g.textes) {
        if (textes.size() == TextesNommes)
            break;
        const QString cite = CiteTexteDessin(t.texte);
        QString dit = t.n > 1 ? QStringLiteral("%1 x %2").arg(cite).arg(t.n) : cite;
        if (!t.rangs.empty()) {
            std::sort(t.rangs.begin(), t.rangs.end());
            t.rangs.erase(std::unique(t.rangs.begin(), t.rangs.end()), t.rangs.end());
            QStringList rangs;
            for (const qsizetype r : t.rangs)
                rangs << rang(r);
            dit += QStringLiteral(" (%1 %2 depuis %3)")
                       .arg(enumere(rangs), rangs.size() > 1 ? QStringLiteral("cotes") : QStringLiteral("cote"),
                            g.chaine->type == 11 ? QStringLiteral("la gauche") : QStringLiteral("le bas"));
        }
        textes << dit;
        nommes += t.n;
    }
    if (nommes < g.total)
        textes << autres(g.total - nommes);
    return enumere(textes) + QLatin1Char(' ') + g.nom;
}

} // namespace

QString AvisValeursOmises(const std::vector<TexteImprime> &omises)
{
    if (omises.empty())
        return {};
    std::vector<Groupe> groupes;
    for (const TexteImprime &t : omises) {
        const Primaire e = TablePrimaires.contains(t.element) ? TablePrimaires[t.element] : Primaire{};
        const std::optional<Chaine> chaine = chaineDe(e);
        auto g = std::find_if(groupes.begin(), groupes.end(), [&](const Groupe &g) {
            return chaine ? g.chaine == chaine : !g.chaine && g.element == t.element;
        });
        if (g == groupes.end()) {
            groupes.push_back({chaine,
                               t.element,
                               chaine ? nomChaine(*chaine) : nomCote(e),
                               {},
                               0,
                               chaine ? membresChaine(*chaine) : std::vector<qint32>{}});
            g = groupes.end() - 1;
        }
        auto texte =
            std::find_if(g->textes.begin(), g->textes.end(), [&](const auto &p) { return p.texte == t.texte; });
        if (texte == g->textes.end())
            texte = g->textes.insert(g->textes.end(), TexteOmis{t.texte, 0, {}});
        ++texte->n;
        if (const auto m = std::find(g->membres.begin(), g->membres.end(), t.element); m != g->membres.end())
            texte->rangs.push_back(m - g->membres.begin() + 1);
        ++g->total;
    }
    if (omises.size() == 1)
        return QStringLiteral("La valeur %1 n'a pas de place lisible près de sa cote et n'est pas imprimée")
            .arg(decrit(groupes.front()));
    QStringList parties;
    int nommees = 0;
    for (const Groupe &g : groupes) {
        if (parties.size() == GroupesNommes)
            break;
        parties << decrit(g);
        nommees += g.total;
    }
    if (nommees < int(omises.size()))
        parties << QStringLiteral("et ") + autres(qsizetype(omises.size()) - nommees);
    return QStringLiteral("%1 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas "
                          "imprimées : %2")
        .arg(omises.size())
        .arg(parties.join(QStringLiteral(" ; ")));
}

} // namespace drawing
