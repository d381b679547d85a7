#pragma once

#include "app/KorivPortal.h"
#include "support/ScriptedUrlLauncher.h"

#include <memory>

namespace koriv {

class CustomScrollViewPage;
class PageStack;

// The whole portal window for GUI tests, built as the application builds it,
// with a scripted URL launcher in place of the system's for its lifetime.
class PortalWindow
{
public:
    PortalWindow();
    ~PortalWindow();

    // Sizes the window so that the home page's body is `width` × `height`,
    // shows it and waits until it is exposed; false if it never is.
    bool showWithBody(int width, int height);

    ScriptedUrlLauncher launcher;
    KorivPortal portal;
    std::unique_ptr<PageStack> window;
    CustomScrollViewPage *grid = nullptr;
};

} // namespace koriv
