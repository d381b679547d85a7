#pragma once

#include <QColor>
#include <QPainterPath>
#include <vector>

// One filled shape of an emblem. Emblems are built as filled paths (strokes
// are converted to outlines) so that cut-outs are real holes through which
// the badge shows, and so that a soft shadow can be cast from their union.
struct Layer {
    QPainterPath path;
    QColor color;
};

using Emblem = std::vector<Layer>;

// All emblems are drawn around (0, 0) and fit inside a circle of radius ~44.
namespace emblems {
Emblem globe();
Emblem envelope();
Emblem camera();
Emblem building();
Emblem vantixMark();
Emblem play();
Emblem community();
Emblem foldedMap();
Emblem addressBook();
Emblem hardHat();
Emblem archBridge();
}

namespace palette {
inline const QColor navy{0x0B, 0x3C, 0x5D};
inline const QColor teal{0x1D, 0x78, 0x74};
inline const QColor amber{0xF2, 0xA5, 0x41};
inline const QColor light{0xF4, 0xF7, 0xFA};
inline const QColor ink{0x16, 0x22, 0x2E};
}
