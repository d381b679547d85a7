#pragma once

#include <QLoggingCategory>

// A packaged image that cannot be read.
Q_DECLARE_LOGGING_CATEGORY(lcAssets)

// Errors that nothing handled, reported by reportUncaught (UncaughtErrors.h).
Q_DECLARE_LOGGING_CATEGORY(lcUncaught)

// The claim on this session's display that keeps the portal to one window.
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
