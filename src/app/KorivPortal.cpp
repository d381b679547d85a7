#include "KorivPortal.h"

#include "maps/ListCartes.h"
#include "tiles/PackageTileSource.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/GridMetrics.h"
#include "ui/Assets.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace koriv {

namespace {

QIcon portalIcon()
{
    // Read as PNGs here: QIcon::addFile would load every image plugin just to
    // recognise the files, which costs start-up more than decoding them.
    // The resource holds the window sizes of packaging/icons/sizes.txt.
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &name : icons.entryList(QDir::Files))
        icon.addPixmap(loadImageFile(icons.filePath(name)));
    return icon;
}

bool gridFits(int width, int height)
{
    return std::ceil(GridMetrics::forWidth(width).contentHeight) + theme::topBarHeight <= height;
}

} // namespace

KorivPortal::KorivPortal() = default;
KorivPortal::~KorivPortal() = default;

AppDescription KorivPortal::build()
{
    if (!m_mapTiles)
        m_mapTiles = std::make_unique<PackageTileSource>();
    return {
        title.toString(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        [this] { return homePage(); },
        &KorivPortal::windowSize,
        minimumWindowSize,
        portalIcon,
        desktopFileName.toString(),
    };
}

Page *KorivPortal::homePage()
{
    auto *grid = new CustomScrollViewPage([this](PageStack &stack) { openCatalogue(stack); });
    auto *page = new Page(title.toString(), TopBar::TitlePlacement::Centred, grid);
    page->setFocusProxy(grid);  // the window opens with the focus on the first tile
    return page;
}

void KorivPortal::openCatalogue(PageStack &stack)
{
    stack.push(new ListCartes(*m_mapTiles));
}

QSize KorivPortal::windowSize(const QSize &available)
{
    const int height = std::clamp(available.height(), minimumWindowSize.height(),
                                  preferredWindowSize.height());
    // The grid's height grows with the width: the widest grid that fits
    // `height`, by solving the content height for the cell, then stepping down
    // past any rounding.
    const qreal rows = GridMetrics::rows;
    const qreal cell = (height - theme::topBarHeight - 2 * GridMetrics::margin
                        - (rows - 1) * GridMetrics::gap) / rows;
    int width = int(GridMetrics::columns * cell + (GridMetrics::columns - 1) * GridMetrics::gap
                    + 2 * GridMetrics::margin);
    while (width > 0 && !gridFits(width, height))
        --width;
    width = std::min({width, preferredWindowSize.width(), available.width()});
    return {std::max(width, minimumWindowSize.width()), height};
}

} // namespace koriv
