/*
 * Builds invented French place names by joining random roots and endings from fixed tables. Towns
 * are mostly single stems, otherwise compounds; rivers have tables of their own. Town and river
 * names share one set of names already used and are redrawn until a new one turns up. A bare stem
 * is neither checked against that set nor added to it.
 */
#include "names.h"

#include <iterator>

namespace {

const char* const kRoots[] = {
    "Bel", "Mar", "Cor", "Lan", "Ros", "Mont", "Val", "Char", "Bran", "Sauv", "Ver",
    "Aub", "Fon", "Ger", "Ril", "Tour", "Cham", "Lor", "Ambr", "Eyr", "Quin", "Bour",
    "Dar", "Sel", "Mor", "Gren", "Lav", "Roch", "Jal", "Meyr", "Orl", "Vill", "Cast",
    "Brun", "Neuv", "Sav", "Trév", "Pons", "Lesc", "Mauv", "Clerm", "Barb", "Corm",
    "Font", "Marg", "Varn", "Hérb", "Lux", "Aiz", "Sorn", "Treg", "Gourd", "Ploud",
};
const char* const kEndings[] = {
    "ac", "ville", "court", "mont", "ières", "eux", "ay", "an", "ois", "elle",
    "ignac", "enne", "iers", "ange", "otte", "y", "ouse", "ès", "ard", "val",
    "bourg", "ieu", "euil", "at", "onne", "as", "in", "ade", "oux", "igny",
};
const char* const kSaints[] = {
    "Saint-Aubin", "Saint-Clair", "Saint-Rémy", "Saint-Véran", "Saint-Ours",
    "Saint-Genest", "Saint-Loup", "Saint-Brice", "Saint-Amand", "Saint-Privat",
    "Sainte-Foy", "Sainte-Luce", "Sainte-Aure", "Saint-Florent", "Saint-Géry",
    "Saint-Médard", "Sainte-Colombe", "Saint-Jovin", "Saint-Alban", "Saint-Cyprien",
};
const char* const kTails[] = {
    "-le-Château", "-les-Bains", "-la-Forêt", "-en-Val", "-le-Vieux", "-des-Prés",
    "-la-Garde", "-du-Mont", "-les-Vignes", "-sous-Roche",
};
const char* const kRiverRoots[] = {
    "Sarn", "Orv", "Lisc", "Maur", "Dorn", "Vez", "Ysm", "Brév", "Aul", "Gard",
    "Ombr", "Tarn", "Sév", "Lir", "Cél",
};
const char* const kRiverEndings[] = {"elle", "anne", "ette", "ière", "onne", "ise", "ance", "ole"};

bool isVowel(QChar c)
{
    return QStringLiteral("aeiouyéèêàâôAEIOUYÉ").contains(c);
}

} // namespace

QString NameGenerator::pick(const char* const* list, int count)
{
    return QString::fromUtf8(list[rng_.below(count)]);
}

QString NameGenerator::stem()
{
    // Redraws when a vowel at the end of the root would meet one at the start of the ending; y
    // counts as a vowel.
    for (;;) {
        const QString root = pick(kRoots, int(std::size(kRoots)));
        const QString end = pick(kEndings, int(std::size(kEndings)));
        if (!(isVowel(root.back()) && isVowel(end.front())))
            return root + end;
    }
}

QString NameGenerator::compound()
{
    // One draw splits the cases: 40% saints, 35% a stem with a tail, and the remaining 25% an
    // article with a noun.
    const double r = rng_.uniform();
    if (r < 0.4)
        return pick(kSaints, int(std::size(kSaints)));
    if (r < 0.75)
        return stem() + pick(kTails, int(std::size(kTails)));
    static const char* const kArticles[] = {"La ", "Le ", "Les "};
    static const char* const kNouns[][3] = {
        {"Bastide", "Puy", "Granges"}, {"Motte", "Pontet", "Essarts"},
        {"Chapelle", "Mesnil", "Salles"}, {"Ferté", "Vernet", "Arcs"}};
    // The article index also picks the noun's column, which keeps gender and number in agreement:
    // 2 gives "Les " and, from row 1, "Essarts".
    const int article = rng_.below(3);
    return QString::fromUtf8(kArticles[article]) + QString::fromUtf8(kNouns[rng_.below(4)][article]);
}

QString NameGenerator::town()
{
    for (int attempt = 0;; ++attempt) {
        QString name = rng_.chance(0.72) ? stem() : compound();
        // After 51 taken names (attempts 0 to 50) a second stem is added, which widens the pool so
        // that the loop can still end.
        if (attempt > 50)
            name += QStringLiteral("-") + stem();
        if (!used_.contains(name)) {
            used_.insert(name);
            return name;
        }
    }
}

QString NameGenerator::river()
{
    // The tables give 15 x 8 = 120 names and there is no fallback as in town(), so one generator
    // can serve at most 120 rivers.
    for (;;) {
        const QString name = pick(kRiverRoots, int(std::size(kRiverRoots)))
                             + pick(kRiverEndings, int(std::size(kRiverEndings)));
        if (used_.contains(name))
            continue;
        used_.insert(name);
        return name;
    }
}
