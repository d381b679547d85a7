#include "KorivPortal.h"

int main()
{
    const koriv::KorivPortal portal;
    return koriv::runApplication([&portal] { return portal.build(); });
}
