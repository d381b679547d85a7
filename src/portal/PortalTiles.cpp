#include "PortalTiles.h"

namespace koriv {

namespace {

// The organisation's own hosts live under a reserved example domain.
constexpr QStringView siteAddress = u"http://www.koriv.example";
constexpr QStringView mailAddress = u"https://webmail.koriv.example";
constexpr QStringView meetAddress = u"https://meet.koriv.example";
constexpr QStringView intranetAddress = u"http://intranet.koriv.example";
constexpr QStringView vantixAddress = u"http://vantix.koriv.example";
constexpr QStringView youtubeAddress = u"https://www.youtube.com/channel/UCk0r1vV1v3v0zKor1vPorta";
// "Vivevoz Koriv Défense", its é percent-encoded in UTF-8.
constexpr QStringView facebookAddress = u"https://www.facebook.com/people/Vivevoz-Koriv-D%C3%A9fense/100064771829153/";
constexpr QStringView directoryAddress = u"http://annuaire.koriv.example";

} // namespace

const std::array<PortalTile, 11> portalTiles{{
    {u"Site internet", u"images/KorivLogoSite.png", TileAction::OpenAddress, siteAddress},
    {u"Messagerie Pro", u"images/KorivLogoMail.png", TileAction::OpenAddress, mailAddress},
    {u"KORIV Meet", u"images/KorivLogoMeet.png", TileAction::OpenAddress, meetAddress},
    {u"Intranet", u"images/KorivLogoIntranet.png", TileAction::OpenAddress, intranetAddress},
    {u"VANTIX", u"images/KorivLogoVantix.png", TileAction::OpenAddress, vantixAddress},
    {u"Youtube KORIV", u"images/KorivLogoYoutube.png", TileAction::OpenAddress, youtubeAddress},
    {u"Facebook KORIV", u"images/KorivLogoFacebook.png", TileAction::OpenAddress, facebookAddress},
    {u"KTVS", u"images/KorivLogoKTVS.png", TileAction::MapCatalogue, {}},
    {u"Annuaire KORIV", u"images/KorivLogoAnnuaire.png", TileAction::OpenAddress, directoryAddress},
    {u"BROXEN", u"images/KorivLogoBroxen.png", TileAction::BroxenNotice, {}},
    {u"ULMI", u"images/KorivLogoULMI.png", TileAction::UlmiNotice, {}},
}};

} // namespace koriv
