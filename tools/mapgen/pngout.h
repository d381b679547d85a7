#pragma once

#include <QImage>
#include <QString>

// Writes an 8-bit truecolour PNG without alpha or interlacing.
bool savePng(const QImage& image, const QString& path, QString* error);
