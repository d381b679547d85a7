/*
 * Holds the fixed table of maps and a bounds-checked way into it.
 */
#include "MapCatalogue.h"

#include <stdexcept>
#include <string>

namespace koriv {

// An entry's position is its row number in the list, so reordering entries reorders the rows. The
// views point at string literals, which live as long as the program.
const std::array<KtvsCardData, 12> mapCatalogue{{
    {u"Région de l'Orvanne", u"images/carteKTVS-OV.png"},
    {u"Région du Belcour", u"images/carteKTVS-BL.png"},
    {u"Région de l'Ysmer", u"images/carteKTVS-YS.png"},
    {u"Région de l'Ardelis", u"images/carteKTVS-AR.png"},
    {u"Région du Vaudrel", u"images/carteKTVS-VD.png"},
    {u"Région de l'Iskar", u"images/carteKTVS-IK.png"},
    {u"Région du Kervan", u"images/carteKTVS-KV.png"},
    {u"Région du Tamarel", u"images/carteKTVS-TM.png"},
    {u"Région du Gavrois", u"images/carteKTVS-GV.png"},
    {u"Région du Morlenc", u"images/carteKTVS-ML.png"},
    {u"Carte du Valmorin", u"images/carteKTVS-REVUA3.png"},
    {u"Triangle QNS-LSV-KOLIMBA", u"images/carteKTVS-LSV-KLMBA-QNS.png"},
}};

const KtvsCardData &mapEntry(qsizetype index)
{
    // The signed index lets -1, the row of an invalid model index, be refused here instead of
    // wrapping to a huge size_t.
    if (index < 0 || index >= qsizetype(mapCatalogue.size()))
        throw std::out_of_range("map index " + std::to_string(index) + " outside 0.."
                                + std::to_string(mapCatalogue.size() - 1));
    return mapCatalogue[size_t(index)];
}

} // namespace koriv
