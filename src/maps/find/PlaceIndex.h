#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace koriv {

class TileSource;

// `text` as the place finder compares it: case folded, accents and
// ligatures undone, hyphens, apostrophes and other punctuation read as
// blanks, blanks run together. "Saint-Étienne" and "saint etienne" fold alike.
QString foldForSearch(QStringView text);

// Every name the place finder searches: the places named on the catalogue's
// maps and the maps' own titles. Built once; a search scans it all.
class PlaceIndex
{
public:
    struct Entry
    {
        QString name;
        QString kind;                   // as given; "carte" for a map's title
        int map = 0;                    // into mapCatalogue
        std::optional<QPoint> position; // image pixels; none for a title
        QString folded;                 // foldForSearch(name)
    };

    struct Matches
    {
        QList<const Entry *> shown;  // at most the limit asked for, best first
        qsizetype total = 0;         // every entry that matches
    };

    PlaceIndex() = default;
    // Each map's title, and the places `source` knows on it.
    static PlaceIndex of(const TileSource &source);
    explicit PlaceIndex(QList<Entry> entries);

    qsizetype size() const { return m_entries.size(); }

    // The entries whose name holds `query` once both are folded: those that
    // start with it first, then those with a word that does, then the rest,
    // each group in alphabetical order. Nothing for a query that folds to
    // nothing.
    Matches find(QStringView query, qsizetype limit) const;

private:
    QList<Entry> m_entries;  // in alphabetical order of their folded names
};

} // namespace koriv
