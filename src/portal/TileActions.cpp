#include "TileActions.h"

#include "ContactNotices.h"
#include "launcher/LauncherError.h"
#include "launcher/UrlLauncher.h"
#include "maps/ListCartes.h"
#include "ui/PageStack.h"

#include <QPromise>

#include <memory>

namespace koriv {

namespace {

using Promise = std::shared_ptr<QPromise<void>>;

void fail(const Promise &promise, std::exception_ptr error)
{
    promise->setException(std::move(error));
    promise->finish();
}

// Runs `read` on a finished launcher answer; a stored launcher error ends
// `promise` with that same error and returns false.
template<typename Read>
bool readAnswer(const Promise &promise, Read &&read)
{
    try {
        read();
        return true;
    } catch (...) {
        fail(promise, std::current_exception());
        return false;
    }
}

void open(UrlLauncher &launcher, const QString &address, const Promise &promise)
{
    launcher.launch(address, LaunchOptions::forAddress(address))
        .then(QtFuture::Launch::Sync, [promise](QFuture<bool> opened) {
            // Whether the system opened it is not looked at: only an error counts.
            if (readAnswer(promise, [&] { opened.waitForFinished(); }))
                promise->finish();
        });
}

// Opens `address` with the system's default handler through
// UrlLauncher::instance(): asks whether it can be opened and, only on a yes,
// opens it. Returns at once; the future finishes on the UI thread with no
// value once the open request has answered (whatever it answered), or with a
// LauncherError: "Could not launch <address>" when the launcher says no, or
// the launcher's own error, unchanged. The address is passed on exactly as
// given.
QFuture<void> _launchURL(const QString &address)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();

    UrlLauncher &launcher = UrlLauncher::instance();
    launcher.canLaunch(address).then(
        QtFuture::Launch::Sync, [&launcher, address, promise](QFuture<bool> asked) {
            bool canOpen = false;
            if (!readAnswer(promise, [&] { canOpen = asked.result(); }))
                return;
            if (canOpen)
                open(launcher, address, promise);
            else
                fail(promise, std::make_exception_ptr(LauncherError(QStringLiteral("Could not launch ") + address)));
        });
    return result;
}

} // namespace

TapArea::Action tileAction(const PortalTile &tile, QWidget *context, TileSource &mapTiles)
{
    switch (tile.action) {
    case TileAction::OpenAddress:
        return [address = tile.address.toString()] { return _launchURL(address); };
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
        return QStringLiteral("Ouvre %1 dans le navigateur").arg(tile.address);
    case TileAction::BroxenNotice:
    case TileAction::UlmiNotice:
        return QStringLiteral("Affiche le service à contacter");
    case TileAction::MapCatalogue:
        return QStringLiteral("Ouvre la liste des cartes");
    }
    return {};
}

} // namespace koriv
