#pragma once

#include <QImage>

// The application icon: the portal's round navy badge with a "K" whose arms
// open like a doorway, the lower arm in amber. `size` is the side in pixels;
// below 32 px the badge fills the canvas and the K is drawn bolder so it stays
// legible.
QImage renderIcon(int size);
