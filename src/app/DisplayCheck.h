#pragma once

#include "XDisplayCheck.h"

#include <QString>

#include <memory>

namespace koriv {

// Qt aborts, leaving a core file and a message that blames the installation,
// when none of the platforms it tries can start. Made before QApplication, it
// goes through those platforms in Qt's order up to the first that can start:
// one without a plugin is passed over, X11 (xcb) is tried for real, and any
// other installed platform is left to Qt. Holds the X connection it made
// (see XDisplayCheck) until destroyed.
class DisplayCheck
{
public:
    DisplayCheck();

    // The one-line message for the user when no platform can start; empty
    // when one can.
    QString failureMessage() const { return m_message; }

private:
    std::unique_ptr<XDisplayCheck> m_x;
    QString m_message;
};

} // namespace koriv
