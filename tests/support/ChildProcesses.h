#pragma once

namespace koriv {

// The processes this process has started and not yet reaped, as the system
// lists them (Linux: every /proc entry whose parent is this process). Helper
// processes held by a launcher count; a program it let go runs on under the
// system and does not.
int childProcesses();

} // namespace koriv
