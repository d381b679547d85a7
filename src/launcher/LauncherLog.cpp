#include "LauncherLog.h"

// Warnings only: the launchers log nothing else.
Q_LOGGING_CATEGORY(lcLauncher, "koriv.launcher", QtWarningMsg)
