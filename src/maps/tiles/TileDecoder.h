#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace koriv {

// Decodes one tile's bytes, which must declare exactly `expected` pixels:
// a header that declares any other size is refused before anything is
// allocated for the pixels. Null, with the reason in `error`, on failure.
// Safe from any thread.
QImage decodeTile(const QByteArray &bytes, QSize expected, QString *error);

} // namespace koriv
