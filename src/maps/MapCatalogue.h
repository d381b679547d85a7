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

// The twelve maps, in list order: ten regions, the whole country, then the
// triangle of three cities.
extern const std::array<KtvsCardData, 12> mapCatalogue;

// Entry `index` of the catalogue; throws std::out_of_range outside 0..11.
const KtvsCardData &mapEntry(qsizetype index);

} // namespace koriv
