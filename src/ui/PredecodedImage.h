#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringView>

namespace koriv {

// A packaged PNG shipped already decoded, as the pixels that are drawn, so that
// showing it costs no decoding at start-up. The bytes are the 8 characters
// "KVARGB32", the width and the height as 32-bit little-endian integers, then
// the rows top to bottom, each pixel premultiplied ARGB32 in little-endian
// byte order (blue, green, red, alpha). tools/predecode writes them from the
// PNGs; the portal's tests check that they still match.

// Where the pre-decoded copy of an asset lies among the resources:
// "images/x.png" -> ":/predecoded/images/x.png".
QString predecodedResourcePath(QStringView assetPath);

// The image held by `bytes`, which it uses in place, without copying: they
// must outlive it and every shallow copy. Null when the bytes are not a whole
// pre-decoded image or are not aligned for 32-bit pixels.
QImage viewPredecodedImage(QByteArrayView bytes);

} // namespace koriv
