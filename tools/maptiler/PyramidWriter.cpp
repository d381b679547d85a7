/*
 * Writes a package front to back: blank room for the header, the tiles of each map, the index, and
 * last the real header over the blank room. The calls must come in the order open(), add() for
 * each map, finish(). m_size counts the bytes appended and so doubles as the offset of whatever
 * comes next, while m_index gathers what finish() writes. The file is a QSaveFile, so nothing
 * appears under the target name until the commit.
 */
#include "PyramidWriter.h"

#include "tiles/TileCodec.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

namespace tp = koriv::tilepackage;

namespace {

QImage readWhole(const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("cannot read %1: no such file").arg(file);
        return {};
    }
    QImageReader reader(file);
    QImage image;
    if (!reader.read(&image)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file, reader.errorString());
        return {};
    }
    // With alpha, the premultiplied format weights colours by opacity, so transparent pixels do
    // not tint their neighbours when levels are scaled down.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

PyramidWriter::PyramidWriter(const QString &path, int tileSize)
    : m_file(path)
    , m_tileSize(tileSize)
{
}

bool PyramidWriter::open(QString *error)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    // Room for the header, written last once the index is known.
    return append(QByteArray(tp::headerSize, '\0'), error);
}

bool PyramidWriter::add(const QString &assetPath, const QString &file, QString *error,
                        const QList<tp::PackedPlace> &places)
{
    QImage level = readWhole(file, error);
    if (level.isNull())
        return false;
    // Checked before the first tile is appended. In an image 100 wide the valid x runs from 0 to
    // 99.
    for (const tp::PackedPlace &place : places) {
        if (!QRect(QPoint(), level.size()).contains(place.position)) {
            *error = QStringLiteral("%1 of %2 lies outside its %3 x %4 pixels (%5, %6)")
                         .arg(place.name, file).arg(level.width()).arg(level.height())
                         .arg(place.position.x()).arg(place.position.y());
            return false;
        }
    }
    tp::PackedMap map;
    map.assetPath = assetPath;
    map.places = places;
    map.pyramid = {level.size(), m_tileSize, tp::levelCount(level.size(), m_tileSize)};
    // A map's tiles lie together in the index, so the first position is enough to find them. It
    // must be taken before addLevel() appends any.
    map.firstTile = m_index.tiles.size();
    for (int n = 0; n < map.pyramid.levels; ++n) {
        // Level 0 keeps the full size. Each later one is scaled from the level before it, not from
        // the original, so the image read from the file need not be kept.
        if (n > 0) {
            // Each level halves the one above, sides rounded up, averaging
            // the pixels it merges.
            level = level.scaled(map.pyramid.levelSize(n), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (!addLevel(level, error))
            return false;
    }
    // The map enters the index only once all its levels are written.
    m_index.maps.append(map);
    return true;
}

bool PyramidWriter::addLevel(const QImage &level, QString *error)
{
    QList<QRect> rects;
    // Tiles run row by row from the top left, and the last ones are cut to what remains: a width
    // of 600 with tiles of 256 gives 256, 256 and 88.
    for (int top = 0; top < level.height(); top += m_tileSize) {
        for (int left = 0; left < level.width(); left += m_tileSize)
            rects.append({left, top, std::min(m_tileSize, level.width() - left), std::min(m_tileSize, level.height() - top)});
    }
    // Encoding is most of the work: the tiles of a level are encoded on all
    // cores, then written in order.
    QList<QByteArray> encoded(rects.size());
    QThreadPool pool;
    // Each task writes only its own slot of a list sized beforehand, so the tasks need no lock.
    for (qsizetype i = 0; i < rects.size(); ++i)
        pool.start([&level, &rects, &encoded, i] { encoded[i] = koriv::encodeTile(level.copy(rects[i])); });
    // The tasks hold references to locals, and the loop below reads their results, so all must
    // have finished here.
    pool.waitForDone();
    for (const QByteArray &tile : std::as_const(encoded)) {
        // The offset is m_size before append() moves it past this tile.
        m_index.tiles.append({m_size, tile.size(), QCryptographicHash::hash(tile, QCryptographicHash::Sha1)});
        if (!append(tile, error))
            return false;
    }
    return true;
}

bool PyramidWriter::finish(QString *error)
{
    const QByteArray index = tp::writeIndex(m_index);
    // Here m_size is still the offset at which the index will start, so the header must be built
    // before the append.
    tp::Header header{m_size, index.size(), QCryptographicHash::hash(index, QCryptographicHash::Sha1)};
    if (!append(index, error))
        return false;
    // Written directly rather than through append(), because these bytes replace the reserved ones
    // and must not be counted in m_size again.
    if (!m_file.seek(0) || m_file.write(tp::writeHeader(header)) != tp::headerSize || !m_file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    m_indexSha1 = header.indexSha1;
    return true;
}

bool PyramidWriter::append(const QByteArray &bytes, QString *error)
{
    // m_size moves only after a complete write, so it stays in step with the offsets in the index.
    if (m_file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    m_size += bytes.size();
    return true;
}
