#pragma once

#include "catalogue.h"
#include "gazetteer.h"

#include <QImage>

// Generates and draws one complete map sheet at its final pixel size; the
// names it placed go to `places` when given.
QImage drawMap(const MapSpec& spec, Gazetteer* places = nullptr);
