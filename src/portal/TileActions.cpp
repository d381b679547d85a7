#include "TileActions.h"

#include "ContactNotices.h"
#include "TileAddresses.h"
#include "launcher/LaunchUrl.h"
#include "maps/ListCartes.h"
#include "ui/PageStack.h"

namespace koriv {

TapArea::Action tileAction(const PortalTile &tile, QWidget *context, TileSource &mapTiles)
{
    switch (tile.action) {
    case TileAction::OpenAddress:
        return [address = tileAddress(tile)] { return _launchURL(address); };
    case TileAction::MapCatalogue:
        return [context, &mapTiles] {
            if (PageStack *stack = PageStack::of(context))
                stack->push(new ListCartes(mapTiles));
            return QtFuture::makeReadyFuture();
        };
    case TileAction::BroxenNotice:
        return [context] { return showContactNotice(context, broxenNotice); };
    case TileAction::UlmiNotice:
        return [context] { return showContactNotice(context, ulmiNotice); };
    }
    Q_UNREACHABLE();
}

QString tileDescription(const PortalTile &tile)
{
    switch (tile.action) {
    case TileAction::OpenAddress:
        return QStringLiteral("Ouvre %1 dans le navigateur").arg(tileAddress(tile));
    case TileAction::BroxenNotice:
    case TileAction::UlmiNotice:
        return QStringLiteral("Affiche le service à contacter");
    case TileAction::MapCatalogue:
        return QStringLiteral("Ouvre la liste des cartes");
    }
    return {};
}

} // namespace koriv
