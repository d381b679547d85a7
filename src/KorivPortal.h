#pragma once

#include "ui/PortalApplication.h"

namespace koriv {

// The application's root: its title, its locale and its home page, the same
// every time it is asked.
class KorivPortal
{
public:
    static constexpr QStringView title = u"Vivevoz KORIV";

    AppDescription build() const;
};

} // namespace koriv
