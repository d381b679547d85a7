#pragma once

#include <QLoggingCategory>

// What the home grid's set-up does not show: policy values it ignored.
Q_DECLARE_LOGGING_CATEGORY(lcPortal)
