/*
 * Hands over the home page as a function, so build() creates no page itself and each call makes a
 * new one.
 */
#include "KorivPortal.h"

#include "portal/CustomScrollViewPage.h"
#include "ui/Page.h"

namespace koriv {

AppDescription KorivPortal::build() const
{
    return {
        title.toString(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        [] { return new Page(title.toString(), TopBar::TitlePlacement::Centred, new CustomScrollViewPage); },
    };
}

} // namespace koriv
