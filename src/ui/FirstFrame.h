#pragma once

#include <functional>

class QWidget;

namespace koriv {

// Runs `then` once, from the event loop, just after `window` has put its first
// frame on screen: after its first paint and the flush to the window system
// that goes with it. Nothing runs if the window is destroyed before that.
// Call before showing the window.
void afterFirstFrame(QWidget *window, std::function<void()> then);

} // namespace koriv
