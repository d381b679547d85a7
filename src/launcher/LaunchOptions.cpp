#include "LaunchOptions.h"

#include <QUrl>

namespace koriv {

LaunchOptions LaunchOptions::forAddress(const QString &address)
{
    // QUrl lower-cases the scheme and does not trim: " https://x" has none.
    const QString scheme = QUrl(address).scheme();
    LaunchOptions options;
    options.preferInAppBrowserView = scheme == u"http" || scheme == u"https";
    return options;
}

} // namespace koriv
