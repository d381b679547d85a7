#pragma once

#include <QMap>
#include <QString>

namespace koriv {

// How an address is to be opened. A desktop launcher honours only what makes
// sense there (it always opens the system's default handler); the options are
// carried so that the request states its intent on every platform.
struct LaunchOptions
{
    bool preferInAppBrowserView = false;
    bool useEmbeddedWebView = false;
    bool enableJavaScript = false;
    bool enableDomStorage = false;
    bool nativeApplicationOnly = false;
    QMap<QString, QString> headers;

    // The options for `address`: the in-app browser view is preferred exactly
    // when the address is a web address (http or https); everything else is off.
    static LaunchOptions forAddress(const QString &address);

    friend bool operator==(const LaunchOptions &, const LaunchOptions &) = default;
};

} // namespace koriv
