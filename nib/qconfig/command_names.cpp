/*
 * Turns command codes into readable labels and lists the codes a key can take, asking
 * command_assigned which codes exist.
 */
#include "nib/qconfig/command_names.h"

#include <string_view>

#include "nib/base/command_codes.h"
#include "nib/platform/ascii.h"

namespace nib::qconfig {

std::string command_label(int code) {
  if (code == 0) return "(not bound)";
  if (!command_assigned(code)) return "";
  std::string_view name = command_name(code);
  if (name.substr(0, 4) == "CMD_") name.remove_prefix(4);
  std::string label;
  for (char c : name) label += c == '_' ? ' ' : ascii_lower(c);
  return label;
}

const std::vector<int>& bindable_codes() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<int> codes = [] {
    std::vector<int> v{0};
    for (int c = 1; c < kCommandCount; ++c) {
      if (command_assigned(c)) v.push_back(c);
    }
    return v;
  }();
  return codes;
}

}  // namespace nib::qconfig
