/*
 * Decides whether the portal takes over the system's colours, and collects them. On Windows the
 * high-contrast report decides; elsewhere the application's palette is compared with the style's
 * standard one and then judged by luminance and contrast. An empty result means that the system's
 * colours are not followed.
 */
#include "SystemTheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <cmath>

#ifdef Q_OS_WIN
#include "win32/HighContrast.h"
#endif

namespace koriv {

namespace {

// A palette at least this contrasted between its text and its window is
// taken as a high-contrast one (black on white is 21).
constexpr double highContrast = 15.0;

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted, green
// the most. Black gives 0 and white 1; alpha plays no part.
double relativeLuminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

bool sameColours(const QPalette &a, const QPalette &b)
{
    // These are the roles systemColoursOf() reads plus the window pair followedPalette() judges
    // by; a role newly used there belongs here too.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::ButtonText, QPalette::Highlight,
                                           QPalette::HighlightedText}) {
        if (a.color(QPalette::Active, role) != b.color(QPalette::Active, role))
            return false;
    }
    return true;
}

#ifdef Q_OS_WIN
QColor fromRgb(unsigned rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}
#endif

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21, in either
    // order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SystemColours systemColoursOf(const QPalette &palette)
{
    const auto colour = [&palette](QPalette::ColorRole role) { return palette.color(QPalette::Active, role); };
    // Filled by position: window, highlight and button, each followed by its text colour. Base and
    // Text, not Window and WindowText, stand for the window pair.
    return {colour(QPalette::Base),       colour(QPalette::Text),
            colour(QPalette::Highlight),  colour(QPalette::HighlightedText),
            colour(QPalette::Button),     colour(QPalette::ButtonText)};
}

std::optional<SystemColours> followedPalette(const QPalette &palette, const QPalette &standard)
{
    if (sameColours(palette, standard))
        return std::nullopt;
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const bool dark = relativeLuminance(window) < relativeLuminance(text);
    // A dark palette is followed at any contrast, a light one only from 15 up. Black on #C0C0C0
    // reaches about 11.5 and is left alone.
    if (!dark && contrastRatio(window, text) < highContrast)
        return std::nullopt;
    return systemColoursOf(palette);
}

std::optional<SystemColours> systemColoursToFollow()
{
#ifdef Q_OS_WIN
    // Windows says when a contrast theme is on; its palette alone does not.
    const std::optional<win32::SysColours> sys = win32::highContrastColours();
    if (!sys)
        return std::nullopt;
    return SystemColours{fromRgb(sys->window),        fromRgb(sys->windowText), fromRgb(sys->highlight),
                         fromRgb(sys->highlightText), fromRgb(sys->buttonFace), fromRgb(sys->buttonText)};
#else
    return followedPalette(QApplication::palette(), QApplication::style()->standardPalette());
#endif
}

} // namespace koriv
