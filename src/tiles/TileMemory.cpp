/*
 * Serves fixed-size pixel blocks from a free list, refilled a whole chunk at a time. A block goes
 * from take() through the caller's decoding into imageOn(), whose QImage returns it by way of
 * endLease() and giveBack(). One mutex guards both lists, so images may die on any thread. Each
 * image also shares ownership of the pool, so the chunks outlive the pixels drawn from them.
 */
#include "TileMemory.h"

#include "TilesLog.h"

#include <QtGlobal>

#include <algorithm>
#include <new>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace koriv {

namespace {

constexpr qsizetype chunkBytes = 2 * 1024 * 1024;  // one huge page on x86-64 and arm64

// Hands a block back when the last copy of the image made on it is gone.
struct Lease
{
    std::shared_ptr<TileMemory> memory;
    uchar *block;
};

void endLease(void *info)
{
    auto *lease = static_cast<Lease *>(info);
    lease->memory->giveBack(lease->block);
    // May drop the last reference and destroy the pool, so it comes after giveBack(), which has
    // released the mutex by then.
    delete lease;
}

} // namespace

std::shared_ptr<TileMemory> TileMemory::create(qsizetype blockBytes)
{
    return std::shared_ptr<TileMemory>(new TileMemory(blockBytes));
}

// 100 bytes round up to 128. A 262144-byte block stays as it is and gives 8 to a chunk; one over 2
// MiB gets a chunk to itself.
TileMemory::TileMemory(qsizetype blockBytes)
    : m_blockBytes((std::max<qsizetype>(blockBytes, 64) + 63) & ~qsizetype(63))  // whole cache lines
    , m_blocksPerChunk(std::max<qsizetype>(1, chunkBytes / m_blockBytes))
{
}

TileMemory::~TileMemory()
{
    for (uchar *chunk : m_chunks)
        freeChunk(chunk, m_blocksPerChunk * m_blockBytes);
}

uchar *TileMemory::take()
{
    QMutexLocker lock(&m_mutex);
    if (m_free.empty()) {
        uchar *chunk = allocateChunk(m_blocksPerChunk * m_blockBytes);
        if (!chunk)
            return nullptr;
        m_chunks.push_back(chunk);
        qCDebug(lcTiles, "tile memory: chunk %lld taken (%lld blocks of %lld KiB, %lld MiB held)",
                qlonglong(m_chunks.size()), qlonglong(m_blocksPerChunk), qlonglong(m_blockBytes / 1024),
                qlonglong(m_chunks.size()) * m_blocksPerChunk * m_blockBytes / (1024 * 1024));
        // The first block handed out is the chunk's start; the rest wait
        // in order behind it.
        for (qsizetype i = m_blocksPerChunk - 1; i >= 1; --i)
            m_free.push_back(chunk + i * m_blockBytes);
        return chunk;
    }
    // Last in, first out: the block returned most recently is reused first.
    uchar *block = m_free.back();
    m_free.pop_back();
    return block;
}

void TileMemory::giveBack(uchar *block)
{
    QMutexLocker lock(&m_mutex);
    m_free.push_back(block);
}

QImage TileMemory::imageOn(uchar *block, QSize size, QImage::Format format)
{
    Q_ASSERT(qsizetype(size.width()) * size.height() * 4 <= m_blockBytes);
    // The const pointer selects QImage's read-only constructor, so writing to the image detaches
    // it into a copy and leaves the block unchanged.
    return QImage(static_cast<const uchar *>(block), size.width(), size.height(), size.width() * 4, format,
                  endLease, new Lease{shared_from_this(), block});
}

uchar *TileMemory::allocateChunk(qsizetype bytes)
{
#if defined(Q_OS_LINUX)
    // Aligned to a huge page, so that the kernel can back it with one.
    const size_t padded = size_t(bytes) + chunkBytes;
    void *mapped = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<quintptr>(mapped);
    // With 2 MiB wanted and a 4 MiB mapping at 5 MiB, the chunk starts at 6; 5 to 6 and 8 to 9 are
    // unmapped.
    const quintptr aligned = (start + chunkBytes - 1) & ~quintptr(chunkBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const quintptr end = aligned + quintptr(bytes); end < start + padded)
        munmap(reinterpret_cast<void *>(end), start + padded - end);
    // Only a hint: if refused, the chunk still works on ordinary pages.
    madvise(reinterpret_cast<void *>(aligned), size_t(bytes), MADV_HUGEPAGE);
    return reinterpret_cast<uchar *>(aligned);
#else
    return static_cast<uchar *>(::operator new(size_t(bytes), std::align_val_t(64), std::nothrow));
#endif
}

void TileMemory::freeChunk(uchar *chunk, qsizetype bytes)
{
#if defined(Q_OS_LINUX)
    munmap(chunk, size_t(bytes));
#else
    Q_UNUSED(bytes);
    ::operator delete(chunk, std::align_val_t(64));
#endif
}

} // namespace koriv
