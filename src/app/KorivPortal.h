#pragma once

#include "PortalApplication.h"

#include <memory>

namespace koriv {

class PackageTileSource;
class PageStack;

// The application's root: its title, its locale and its home page, the same
// every time it is asked; and the map engine, which the catalogue's pages of
// every window it builds draw from. It outlives those windows.
class KorivPortal
{
public:
    static constexpr QStringView title = u"Vivevoz KORIV";
    static constexpr QStringView desktopFileName = u"koriv-portal";
    // The first size when the screen has room: the whole grid, unscrolled.
    static constexpr QSize preferredWindowSize{860, 710};
    static constexpr QSize minimumWindowSize{480, 400};

    KorivPortal();
    ~KorivPortal();

    // Makes the map engine on the first call (Qt runs by then); opening the
    // package waits until a page first needs it.
    AppDescription build();

    // The window's first size within `available`: the preferred size, or on a
    // smaller screen the largest size that still shows the whole grid without
    // scrolling (never below the minimum).
    static QSize windowSize(const QSize &available);

private:
    Page *homePage();
    void openCatalogue(PageStack &stack);

    std::unique_ptr<PackageTileSource> m_mapTiles;
};

} // namespace koriv
