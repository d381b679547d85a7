/*
 * Writes named places as tab-separated UTF-8 text under one header line. QSaveFile replaces the
 * target only on commit, so a failed write leaves an earlier file as it was.
 */
#include "gazetteer.h"

#include <QSaveFile>
#include <cmath>

bool saveGazetteer(const Gazetteer& places, const QString& path, QString* error)
{
    QByteArray text = "# name\tkind\tx\ty (image pixels), written by mapgen\n";
    for (const NamedPlace& p : places)
        text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(p.name, p.kind)
                    .arg(std::lround(p.pos.x()))
                    .arg(std::lround(p.pos.y()))
                    .toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
