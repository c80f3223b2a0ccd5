// The launcher interface: the editor hands Make, Debug and Configure to the
// launcher, which runs the program after the editor has ended and then
// starts the editor again.
#pragma once

namespace nib {

// Once at start-up, before the screen is opened: finds the launcher's area
// and handles the status the previous run left there.
void launcher_check();

// Asks the launcher to run the program named by message `message_id` (72
// "MAKE", 96 "QCONFIG") with `args`. 0 on success; -1 when there is no
// launcher, after message 91 has been shown.
int launcher_request(int message_id, const char* args);

}  // namespace nib
