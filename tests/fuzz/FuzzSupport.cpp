/*
 * Lets fuzz targets mute Qt, view their input in place and abort on a failed check.
 */
#include "FuzzSupport.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace koriv::fuzz {

void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    // Valid only as long as `data` is.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

void broken(const char *promise)
{
    std::fprintf(stderr, "==fuzz== broken promise: %s\n", promise);
    std::abort();
}

} // namespace koriv::fuzz
