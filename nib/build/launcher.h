// The launcher interface: the editor hands Make, Debug and Configure to the
// launcher, which runs the program after the editor has ended and then
// starts the editor again. The area's layout is in launcher_area.h; the
// launcher program passes the area's location in NIB_LAUNCHER (without it
// there is no launcher).
#pragma once

namespace nib {

// Once at start-up, before the screen is opened: finds the launcher's area
// and handles the status the previous run left there (a failed run is
// reported on the console, "Error detected: Press a key to return to NIB",
// and waits for a key).
void launcher_check();

// 1 when the editor was started by the launcher; 0 otherwise. Tells no one.
int launcher_present();

// Asks the launcher to run the program named by message `message_id` (72
// "MAKE", 96 "QCONFIG") with `args`. 0 on success (status 'R'); -1 when
// there is no launcher (or its area's file has been cut short since start-up,
// which is checked before every access), after message 91, or when the command does not fit
// in the area, after message 54 "Execute failure" (nothing is written).
int launcher_request(int message_id, const char* args);

// Takes back a request launcher_request wrote when the editor goes on
// instead of ending (the buffer questions after Make or Configure were not
// all answered): the status is idle again and the command empty, so that a
// later plain exit runs nothing. Without a launcher nothing happens.
void launcher_withdraw();

// Writes `count` strings as the command (the Debug form: "QDBX", the
// debugger flags word by word, the program and its parameters) without
// changing the status. 0 written; -1 as for launcher_request.
int launcher_write_command(const char* const* strings, int count);

}  // namespace nib
