#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>

#include <memory>
#include <vector>

namespace koriv {

// The memory decoded tiles live in: blocks of one tile's pixels, carved out
// of large chunks and used again once the images on them are gone.
//
// Fresh memory is costly to touch page by page: on a virtual machine a cold
// map's tiles spent as long having their pages faulted in as being inflated.
// Chunks are 2 MiB and, on Linux, asked for as huge pages, so each is faulted
// in at once; blocks given back are reused before any new chunk is taken.
// Chunks are kept until the last image on them is gone, so the memory held is
// the most tiles ever alive at once, which the tile cache bounds. Each chunk
// taken is written as a debug line (koriv.maps).
class TileMemory : public std::enable_shared_from_this<TileMemory>
{
public:
    // Blocks of `blockBytes` each.
    static std::shared_ptr<TileMemory> create(qsizetype blockBytes);
    ~TileMemory();

    TileMemory(const TileMemory &) = delete;
    TileMemory &operator=(const TileMemory &) = delete;

    qsizetype blockBytes() const { return m_blockBytes; }

    // A block to write one tile's pixels into; null when no memory is left.
    // It goes back with giveBack() or with the image made on it.
    uchar *take();
    void giveBack(uchar *block);

    // A read-only image on `block` (see take()), which holds the block until
    // it and all its copies are gone. The pixels must fit in the block.
    QImage imageOn(uchar *block, QSize size, QImage::Format format);

private:
    explicit TileMemory(qsizetype blockBytes);

    static uchar *allocateChunk(qsizetype bytes);
    static void freeChunk(uchar *chunk, qsizetype bytes);

    const qsizetype m_blockBytes;
    const qsizetype m_blocksPerChunk;
    QMutex m_mutex;
    std::vector<uchar *> m_chunks;  // each m_blocksPerChunk blocks
    std::vector<uchar *> m_free;
};

} // namespace koriv
