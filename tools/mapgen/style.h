/*
 * Holds inline constants, which share one definition however many source files include them, and
 * two font builders. serif() takes size, weight, slant and hinting from sans() and changes the
 * family alone.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <array>

// Colours and type shared by the map body and its legend.
namespace style {

// Only the lower bound is stored, so a band ends where the next entry begins and the table must
// stay in ascending order.
struct Band {
    float from;  // metres
    QRgb colour;
};

// Hypsometric tints, lowest first.
inline constexpr std::array<Band, 10> kBands = {{
    {0, 0xffaccf94},    {100, 0xffc4dc9f}, {200, 0xffdbe6aa}, {400, 0xffece8b2},
    {600, 0xffeedb9e},  {900, 0xffe4c48c}, {1200, 0xffd6ac7f}, {1600, 0xffc79a78},
    {2000, 0xffb99289}, {2500, 0xffe0d9da},
}};

inline constexpr QRgb kPaper = 0xfffdfcf8;
inline constexpr QRgb kSeaDeep = 0xff9fc6e3;
inline constexpr QRgb kSeaShallow = 0xffbad8ee;
inline constexpr QRgb kLake = 0xffa9cfea;
inline const QColor kShore(58, 118, 172);
inline const QColor kRiver(52, 124, 192);
inline const QColor kWaterText(30, 90, 150);
inline const QColor kMajorFill(214, 58, 40);
inline const QColor kMajorCasing(96, 30, 20);
inline const QColor kMinorFill(252, 214, 92);
inline const QColor kMinorCasing(110, 96, 78);
inline const QColor kInk(32, 32, 32);
inline const QColor kRelief(110, 72, 40);
inline const QColor kBoundary(128, 70, 150);
inline const QColor kBoundaryTint(196, 160, 214);
inline const QColor kTriangle(170, 30, 120);

inline QFont sans(double px, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Rounds to the nearest whole pixel, 11.5 to 12, with a floor of 1 because QFont rejects sizes
    // of zero or less: 0.3 would round to 0.
    f.setPixelSize(std::max(1, int(px + 0.5)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

inline QFont serif(double px, bool bold = false, bool italic = false)
{
    QFont f = sans(px, bold, italic);
    f.setFamily(QStringLiteral("DejaVu Serif"));
    return f;
}

} // namespace style
