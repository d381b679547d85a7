// Fuzzes the decoding of one tile into tile memory: the input's first two
// bytes give the tile's expected width and height, less one (1 to 256
// pixels, as the portal's tiles are); the rest is the tile as stored in a
// package (TileCodec.h).
//
// A tile decoded is the size asked for, in one of the two formats; decoded
// again into another block, it is the same image; encoded and decoded again,
// it keeps its pixels. Every block goes back to the memory once its image is
// gone, so a long run holds no more than the blocks of one input.

#include "FuzzSupport.h"

#include "support/MapsDebugLog.h"
#include "tiles/TileCodec.h"
#include "tiles/TileMemory.h"

using namespace koriv;

namespace {

constexpr int largestSide = 256;

// The memory's debug lines, one for each chunk it takes, for the whole run.
MapsDebugLog *chunksTaken = nullptr;

TileMemory &memory()
{
    static const auto memory = TileMemory::create(qsizetype(largestSide) * largestSide * 4);
    return *memory;
}

void checkDecoded(const QImage &image, const QByteArray &bytes, QSize expected)
{
    KORIV_FUZZ_EXPECT(image.size() == expected);
    KORIV_FUZZ_EXPECT(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
    QString error;
    const QImage again = decodeTile(bytes, expected, memory(), &error);
    KORIV_FUZZ_EXPECT(!again.isNull() && again.constBits() != image.constBits());
    KORIV_FUZZ_EXPECT(again == image);
    const QImage roundTrip = decodeTile(encodeTile(image), expected, memory(), &error);
    KORIV_FUZZ_EXPECT(roundTrip.format() == image.format());
    KORIV_FUZZ_EXPECT(roundTrip == image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    chunksTaken = new MapsDebugLog;  // kept to the end, as the memory is
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QSize expected(data[0] + 1, data[1] + 1);
    const QByteArray bytes = fuzz::bytesOf(data + 2, size - 2);
    QString error;
    const QImage image = decodeTile(bytes, expected, memory(), &error);
    if (image.isNull())
        KORIV_FUZZ_EXPECT(!error.isEmpty());
    else
        checkDecoded(image, bytes, expected);
    // At most three blocks were ever out at once, all from the first chunk.
    KORIV_FUZZ_EXPECT(chunksTaken->linesStartingWith(u"tile memory: chunk ").size() <= 1);
    return 0;
}
