// A block of memory shared between the launcher and the editor it starts:
// a small file mapped into both processes, named by its host path. It takes
// the place of the memory the PC launcher kept resident behind the
// interrupt 0 vector.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nib {

// One mapping of an area. Unmapped when it goes out of scope; the creator's
// mapping also removes the backing file then.
class SharedArea {
 public:
  SharedArea() = default;
  SharedArea(const SharedArea&) = delete;
  SharedArea& operator=(const SharedArea&) = delete;
  ~SharedArea() { close(); }

  // Makes a new area of `size` zero bytes, backed by a new file that only
  // this user can read and write, in the host's temporary directory.
  // 1 made; 0 the host refused (nothing is left behind). Tells no one.
  int create(std::size_t size);

  // Maps the area whose backing file is `location` (a host path).
  // 1 mapped; 0 there is no such file, it is not a regular file, or it is
  // smaller than `min_size`. Tells no one.
  int open(const char* location, std::size_t min_size);

  // Unmaps (and, for the creator, removes the backing file). Safe when
  // nothing is mapped.
  void close();

  // 1 when the backing file still holds every mapped byte; 0 when it was
  // cut short (or nothing is mapped). Touching a mapped byte past the
  // file's end would stop the process (SIGBUS): ask before every access.
  int intact() const;

  std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  const char* location() const { return location_; }  // host path of the backing file

 private:
  std::uint8_t* bytes_ = nullptr;  // the mapped block, or null
  std::size_t size_ = 0;           // its length in bytes
  int fd_ = -1;                    // the backing file, open while mapped
  bool owner_ = false;             // made by create(): remove the file on close
  char location_[4096] = {};       // host path of the backing file
};

}  // namespace nib
