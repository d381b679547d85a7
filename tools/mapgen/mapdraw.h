#pragma once

#include "catalogue.h"

#include <QImage>

// Generates and draws one complete map sheet at its final pixel size.
QImage drawMap(const MapSpec& spec);
