#pragma once

#include "PortalApplication.h"

namespace koriv {

// The application's root: its title, its locale and its home page, the same
// every time it is asked.
class KorivPortal
{
public:
    static constexpr QStringView title = u"Vivevoz KORIV";
    static constexpr QStringView desktopFileName = u"koriv-portal";
    // The first size when the screen has room: the whole grid, unscrolled.
    static constexpr QSize preferredWindowSize{860, 710};
    static constexpr QSize minimumWindowSize{480, 400};

    AppDescription build() const;

    // The window's first size within `available`: the preferred size, or on a
    // smaller screen the largest size that still shows the whole grid without
    // scrolling (never below the minimum).
    static QSize windowSize(const QSize &available);
};

} // namespace koriv
