/*
 * Turns a tile's row into what a click runs and what a screen reader says of it. Both functions
 * switch on the row's action and get the address from tileAddress, not from the row.
 */
#include "TileActions.h"

#include "ContactNotices.h"
#include "TileAddresses.h"
#include "launcher/LaunchUrl.h"
#include "ui/PageStack.h"

#include <QUrl>

namespace koriv {

TapArea::Action tileAction(const PortalTile &tile, QWidget *context, const OpenCatalogue &openCatalogue)
{
    switch (tile.action) {
    case TileAction::OpenAddress:
        // Resolved when the action is made, not on the click: a later useAddresses does not reach
        // tiles already built.
        return [address = tileAddress(tile)] { return _launchURL(address); };
    case TileAction::MapCatalogue:
        return [context, openCatalogue] {
            // Looked up on the click, because the page passes itself as context while still being
            // constructed.
            if (PageStack *stack = PageStack::of(context); stack && openCatalogue)
                openCatalogue(*stack);
            return QtFuture::makeReadyFuture();
        };
    case TileAction::ShowNotice:
        return [context, notice = tile.notice] { return showContactNotice(context, notice); };
    }
    Q_UNREACHABLE();
}

QString tileDescription(const PortalTile &tile)
{
    switch (tile.action) {
    case TileAction::OpenAddress:
        // Read aloud: the address as its letters, not its percent-escapes.
        return QStringLiteral("Ouvre le site %1 dans le navigateur")
            .arg(QUrl::fromPercentEncoding(tileAddress(tile).toUtf8()));
    case TileAction::ShowNotice:
        return QStringLiteral("Affiche le contact du service %1").arg(tile.label);
    case TileAction::MapCatalogue:
        return QStringLiteral("Ouvre le catalogue des cartes");
    }
    return {};
}

} // namespace koriv
