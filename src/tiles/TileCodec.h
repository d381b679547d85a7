#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace koriv {

class TileMemory;

// How a tile's pixels are stored in the tile package: one byte for the pixel
// format ('O' opaque, as QImage::Format_RGB32, or 'P', premultiplied alpha,
// as QImage::Format_ARGB32_Premultiplied), then the pixels row by row, 32 bits
// each in little-endian order, compressed with zlib as qCompress() writes it
// (their length first, big endian). Decoding is one inflate, by libdeflate,
// straight into the final pixels: about three times as fast as zlib inflates
// the same stream, and several times as fast as PNG, at about its size.

// The stored form of `tile`, converted to one of the two formats above.
QByteArray encodeTile(const QImage &tile);

// Decodes one tile's bytes, which must declare exactly the pixels of
// `expected`, into a block of `memory`: a tile that declares any other
// length, or more than a block holds, is refused before anything is
// inflated. Null, with the reason in `error`, on failure. Safe from any
// thread.
QImage decodeTile(const QByteArray &bytes, QSize expected, TileMemory &memory, QString *error);

} // namespace koriv
