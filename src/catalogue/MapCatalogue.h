#pragma once

#include <QStringView>

#include <array>

namespace koriv {

// One map of the catalogue: the title its list row and page show, and the
// asset path of its image. The two are independent.
struct KtvsCardData
{
    QStringView title;
    QStringView imagePath;  // asset path under images/
};

// The maps, in list order: ten regions, the whole country, then the triangle
// of three cities. Adding a map is a line here and its image under images/.
inline constexpr auto mapCatalogue = std::to_array<KtvsCardData>({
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
});

inline constexpr int mapCount = int(std::size(mapCatalogue));

// Entry `index` of the catalogue; throws std::out_of_range outside
// 0..mapCount - 1.
const KtvsCardData &mapEntry(qsizetype index);

} // namespace koriv
