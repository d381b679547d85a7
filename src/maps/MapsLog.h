#pragma once

#include <QLoggingCategory>

// Failures of the map pages that the window does not show: missing or
// undecodable images, a missing map package.
Q_DECLARE_LOGGING_CATEGORY(lcMaps)
