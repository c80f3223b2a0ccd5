// The launcher's communication area, byte for byte, and the command strings
// in it. Both sides use these: the editor (launcher.cpp) and the launcher
// program (nib/launcher).
//
//   offset 0  5 bytes  far jump: EAh, then the previous handler's offset and
//                      segment (zero here: there is no previous handler)
//   offset 5  1 byte   signature 'N'
//   offset 6  1 byte   status: 'R' run requested, 'E' the last run failed,
//                      'N' idle
//   offset 7  ...      command: NUL-terminated strings ended by an empty one
//                      (the program name first), all within the area
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nib {

constexpr std::size_t kLauncherAreaBytes = 512;  // what the launcher makes; the least the editor accepts
constexpr int LAUNCHER_SIGNATURE_AT = 5;
constexpr int LAUNCHER_STATUS_AT = 6;
constexpr int LAUNCHER_COMMAND_AT = 7;
constexpr std::uint8_t kFarJump = 0xEA;
constexpr std::uint8_t kLauncherSignature = 'N';

enum LauncherStatus : std::uint8_t {
  LAUNCHER_RUN = 'R',     // the editor asks for the command to be run
  LAUNCHER_FAILED = 'E',  // the command the launcher ran failed
  LAUNCHER_IDLE = 'N',    // nothing to do
};

// Lays out a fresh area: far jump, signature, idle, empty command.
void area_init(std::uint8_t* area, std::size_t size);

// 1 when the area begins with the far jump and the signature; 0 otherwise.
int area_is_launcher(const std::uint8_t* area, std::size_t size);

// Writes `count` strings from offset 7, each with its NUL, then two NUL
// bytes. 1 written; 0 they do not fit in the area (nothing is written).
int area_put_command(std::uint8_t* area, std::size_t size, const char* const* strings, int count);

// Reads the command's strings up to the empty one into *strings. 1 read;
// 0 the command runs to the end of the area without ending (*strings holds
// what was complete).
int area_get_command(const std::uint8_t* area, std::size_t size, std::vector<std::string>* strings);

}  // namespace nib
