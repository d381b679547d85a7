/*
 * Reads an image's sidecar list of places line by line and turns each line into a PackedPlace. It
 * is all or nothing: the first line that breaks a rule ends the reading, and the places gathered
 * so far are dropped. Whether a position lies inside the image is not checked here, as the image
 * itself is not opened.
 */
#include "PlacesFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace tp = koriv::tilepackage;

namespace {

std::optional<int> coordinate(const QString &field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    // The limit keeps the rounded value within int. Halves round away from zero, 12.5 to 13.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e9)
        return {};
    return int(std::lround(value));
}

bool fits(const QString &text)
{
    // The limit counts UTF-8 bytes, not characters, so an é takes two.
    return !text.isEmpty() && text.toUtf8().size() <= tp::maxPlaceText
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString placesFilePath(const QString &image)
{
    return image + QStringLiteral(".places.tsv");
}

std::optional<QList<tp::PackedPlace>> readPlacesFile(const QString &image, QString *error)
{
    const QString path = placesFilePath(image);
    QList<tp::PackedPlace> places;
    // No sidecar is a success with an empty list, distinct from the nullopt of a failure.
    if (!QFileInfo::exists(path))
        return places;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        // The # must be the line's first byte; after a space it is read as part of a name.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        auto refuse = [&](const QString &rule) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(n + 1).arg(rule);
            return std::nullopt;
        };
        // Empty fields are kept, so two tabs in a row still count as a field, which fits() or
        // coordinate() then refuses.
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        if (fields.size() != 4)
            return refuse(QStringLiteral("%1 fields, not 4 (name, kind, x, y, apart by tabs)").arg(fields.size()));
        const QString name = fields[0].trimmed(), kind = fields[1].trimmed();
        if (!fits(name) || !fits(kind))
            return refuse(QStringLiteral("a name and a kind of 1 to %1 bytes are needed").arg(tp::maxPlaceText));
        const std::optional<int> x = coordinate(fields[2]), y = coordinate(fields[3]);
        if (!x || !y)
            return refuse(QStringLiteral("x and y must be numbers, not \"%1\" and \"%2\"").arg(fields[2], fields[3]));
        places.append({name, kind, QPoint(*x, *y)});
    }
    return places;
}
