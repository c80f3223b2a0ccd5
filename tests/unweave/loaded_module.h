// Reads a module in-process, so that tests can look at the tables the read
// phase filled. Only for well-formed modules: an error would end the test.
#pragma once

#include <cstdio>
#include <string>

#include "omf_builder.h"
#include "tk/check.h"
#include "tk/mem.h"
#include "unweave/list.h"
#include "unweave/objmod.h"
#include "unweave/omf_read.h"
#include "unweave/out.h"
#include "unweave/vec.h"

namespace unweave_test {

inline std::string& captured() {
  static std::string text;
  return text;
}

struct LoadedModule {
  std::FILE* file;
  explicit LoadedModule(omf::Bytes bytes, bool index = true) : data(std::move(bytes)) {
    mem_open();
    vec_open();
    list_open();
    objmod_reset();
    captured().clear();
    out_set_sink([](const char* s, std::size_t n) { captured().append(s, n); },
                 [](const char* s, std::size_t n) { captured().append(s, n); });
    static const std::uint8_t none = 0;
    file = fmemopen(data.empty() ? const_cast<std::uint8_t*>(&none) : data.data(), data.empty() ? 1 : data.size(), "rb");
    if (data.empty()) std::fgetc(file);
    objmod.objfile = file;
    mem_track(true);
    status = tk::run_trapped(
        [](void*) -> int {
          read_module();
          return 0;
        },
        nullptr);
    if (status == 0 && index) objmod_index();
    out_flush();
    EXPECT_EQ(status, 0) << "the read phase ended early: " << captured();
  }
  ~LoadedModule() {
    if (status == 0) {
      objmod_release();
      mem_close();
    }
    mem_release_all();  // after an early end: whatever it left
    mem_track(false);
    list_abandon();
    vec_abandon();
    std::fclose(file);
    out_set_sink(nullptr, nullptr);
  }
  int status;
  const std::string& listing() {
    out_flush();
    return captured();
  }
  omf::Bytes data;
};

template <typename T>
T* nth(list l, int n) {
  return static_cast<T*>(list_at(l, n)->data);
}

}  // namespace unweave_test
