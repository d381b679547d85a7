#include "FrameCheck.h"

#include "portal/GridMetrics.h"
#include "portal/PortalTiles.h"
#include "ui/Theme.h"

#include <QRect>

#include <cmath>
#include <unordered_set>

namespace {

std::uint32_t pixelAt(const Frame &frame, int x, int y)
{
    return frame.pixels[std::size_t(y) * frame.stride + x] & 0xFFFFFF;
}

// Distinct colours in `area` (clipped to the frame), counted up to `enough`.
int coloursIn(const Frame &frame, const QRect &area, int enough)
{
    const QRect clipped = area & QRect(0, 0, frame.width, frame.height);
    std::unordered_set<std::uint32_t> seen;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            seen.insert(pixelAt(frame, x, y));
            if (int(seen.size()) >= enough)
                return enough;
        }
    }
    return int(seen.size());
}

// The middle third of each tile's inner area, where its logo lies, in window
// coordinates: the grid laid out as the portal lays it out, under the top bar,
// scrolled to the top.
QRect logoCentre(int tile, int windowWidth)
{
    using koriv::GridMetrics;
    const QRectF cell = GridMetrics::forWidth(windowWidth).cellRect(tile);
    const QRect snapped(QPoint(qRound(cell.left()), qRound(cell.top()) + koriv::theme::topBarHeight),
                        QPoint(qRound(cell.right()) - 1, qRound(cell.bottom()) - 1 + koriv::theme::topBarHeight));
    const int inset = int(GridMetrics::tileInset);
    const QRect inner = snapped.adjusted(inset, inset, -inset, -inset);
    const int side = std::min(inner.width(), inner.height()) / 3;
    return {inner.center() - QPoint(side / 2, side / 2), QSize(side, side)};
}

} // namespace

bool parseReadiness(const std::string &text, Readiness *readiness)
{
    if (text == "painted")
        *readiness = Readiness::Painted;
    else if (text == "logos")
        *readiness = Readiness::Logos;
    else
        return false;
    return true;
}

bool frameIsReady(Readiness readiness, const Frame &frame, std::string *why)
{
    if (coloursIn(frame, QRect(0, 0, frame.width, frame.height), 2) < 2) {
        *why = "blank window";
        return false;
    }
    if (readiness == Readiness::Painted)
        return true;
    // A tile without its logo is one flat panel colour there; a logo brings
    // its own colours and the antialiased shades of its edges.
    constexpr int logoColours = 8;
    for (int tile = 0; tile < int(koriv::portalTiles.size()); ++tile) {
        if (coloursIn(frame, logoCentre(tile, frame.width), logoColours) < logoColours) {
            *why = "no logo in tile " + std::to_string(tile + 1);
            return false;
        }
    }
    return true;
}
