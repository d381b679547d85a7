/*
 * Reduces names to a folded form and searches them in one scan. PlaceIndex::of() gathers titles
 * and places, the constructor folds and sorts them, and find() folds the query the same way, so
 * that both compare as plain substrings. Folding leaves single blanks between words and none at
 * the ends, which lets find() recognise the start of a word. Matches point into the index's own
 * list, so they hold only while that list stays in place.
 */
#include "PlaceIndex.h"

#include "catalogue/MapCatalogue.h"
#include "tiles/TileSource.h"

#include <algorithm>

namespace koriv {

namespace {

// Letters that case folding and decomposition leave whole.
QStringView spelledOut(QChar c)
{
    switch (c.unicode()) {
    case 0x00DF: return u"ss";  // ß
    case 0x00E6: return u"ae";  // æ
    case 0x0153: return u"oe";  // œ
    case 0x00F8: return u"o";   // ø
    case 0x0142: return u"l";   // ł
    case 0x0111: return u"d";   // đ
    default: return {};
    }
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

} // namespace

QString foldForSearch(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString folded;
    folded.reserve(decomposed.size());
    bool blank = true;  // no leading blank
    for (QChar c : decomposed) {
        // Dropped without leaving a blank: "é" is by now an "e" and an accent, and a blank for the
        // accent would cut the word in two.
        if (isMark(c))
            continue;
        if (c.isLetterOrNumber()) {
            const QStringView whole = spelledOut(c);
            if (whole.isEmpty())
                folded += c;
            else
                folded += whole;
            blank = false;
        } else if (!blank) {
            folded += u' ';
            blank = true;
        }
    }
    if (folded.endsWith(u' '))
        folded.chop(1);
    return folded;
}

PlaceIndex PlaceIndex::of(const TileSource &source)
{
    QList<Entry> entries;
    for (int map = 0; map < mapCount; ++map) {
        const KtvsCardData &card = mapEntry(map);
        entries.append({card.title.toString(), QStringLiteral("carte"), map, std::nullopt, {}});
        for (const MapPlace &place : source.places(card.imagePath.toString()))
            entries.append({place.name, place.kind, map, place.position, {}});
    }
    return PlaceIndex(std::move(entries));
}

PlaceIndex::PlaceIndex(QList<Entry> entries)
    : m_entries(std::move(entries))
{
    for (Entry &entry : m_entries)
        entry.folded = foldForSearch(entry.name);
    // Comes after the folding, since the order reads the folded names. The sort is stable, so a
    // map's title stays ahead of a place of the same folded name on that map, of() having appended
    // it first.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        const int order = QString::compare(a.folded, b.folded);
        return order != 0 ? order < 0 : a.map < b.map;
    });
}

PlaceIndex::Matches PlaceIndex::find(QStringView query, qsizetype limit) const
{
    const QString folded = foldForSearch(query);
    Matches matches;
    if (folded.isEmpty())
        return matches;
    // Three groups, filled in one pass over entries already in order.
    QList<const Entry *> groups[3];
    for (const Entry &entry : m_entries) {
        const qsizetype at = entry.folded.indexOf(folded);
        if (at < 0)
            continue;
        ++matches.total;
        int group = 2;
        if (at == 0) {
            group = 0;
        } else {
            // A later occurrence may start a word: "mar" in "tamar marne" is found at 2, after an
            // "a", then at 6, after the blank, which gives group 1. An occurrence at 0 went to
            // group 0, so from - 1 is in range.
            for (qsizetype from = at; from >= 0; from = entry.folded.indexOf(folded, from + 1)) {
                if (entry.folded[from - 1] == u' ') {
                    group = 1;
                    break;
                }
            }
        }
        if (groups[group].size() < limit)
            groups[group].append(&entry);
    }
    for (const QList<const Entry *> &group : groups) {
        for (const Entry *entry : group) {
            if (matches.shown.size() == limit)
                return matches;
            matches.shown.append(entry);
        }
    }
    return matches;
}

} // namespace koriv
