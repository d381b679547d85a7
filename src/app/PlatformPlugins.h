#pragma once

#include <QStringList>

namespace koriv {

// The names of the platforms whose plugins Qt would find, read from the
// plugins' metadata without loading them: in the folder that
// QT_QPA_PLATFORM_PLUGIN_PATH names, and in platforms/ under each folder
// QT_PLUGIN_PATH lists, under Qt's own plugin folder and beside the
// executable. Usable before QApplication is made.
QStringList installedPlatforms();

} // namespace koriv
