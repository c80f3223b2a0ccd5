// Command names as qconfig lists them: the constant's name made readable
// ("CMD_FIND_CASE" is "find case"), with the code beside it.
#pragma once

#include <string>
#include <vector>

namespace nib::qconfig {

// "find case" for CMD_FIND_CASE; "(not bound)" for 0; "" for a code with no
// command.
std::string command_label(int code);

// The codes a key may be bound to: 0 (not bound) and every assigned code,
// in code order.
const std::vector<int>& bindable_codes();

}  // namespace nib::qconfig
