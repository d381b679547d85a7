/*
 * Turns a list index into its catalogue row, range-checked first.
 */
#include "MapCatalogue.h"

#include <stdexcept>
#include <string>

namespace koriv {

const KtvsCardData &mapEntry(qsizetype index)
{
    // With twelve maps, index 12 throws and reports 0..11.
    if (index < 0 || index >= mapCount)
        throw std::out_of_range("map index " + std::to_string(index) + " outside 0.."
                                + std::to_string(mapCatalogue.size() - 1));
    return mapCatalogue[size_t(index)];
}

} // namespace koriv
