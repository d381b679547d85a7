#include "LaunchUrl.h"

#include "LauncherError.h"
#include "UrlLauncher.h"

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

} // namespace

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

} // namespace koriv
