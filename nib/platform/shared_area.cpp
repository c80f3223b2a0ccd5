/*
 * Backs a shared block of memory with a temporary file: create makes and maps it, and a process
 * that passes its location to open maps the same bytes. Both drop any earlier mapping first and
 * set the size, descriptor and owner flag only on success, so a failed call leaves the area
 * unmapped.
 */
#include "nib/platform/shared_area.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nib {

namespace {

// Maps `size` bytes of the open file `fd` for reading and writing, shared.
// The mapping, or null.
std::uint8_t* map_shared(int fd, std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
}

}  // namespace

int SharedArea::create(std::size_t size) {
  close();
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = "/tmp";
  const int n = std::snprintf(location_, sizeof location_, "%s/nib-launcher-XXXXXX", dir);
  // A cut-off path would lose the XXXXXX ending that mkostemp needs to fill in.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof location_) return 0;
  const int fd = mkostemp(location_, O_CLOEXEC);  // mode 0600
  if (fd < 0) return 0;
  std::uint8_t* p = nullptr;
  // The file is grown before it is mapped, as touching pages past its end would fault; the added
  // bytes read as zero.
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) p = map_shared(fd, size);
  if (p == nullptr) {
    ::close(fd);
    unlink(location_);
    return 0;
  }
  fd_ = fd;
  bytes_ = p;
  size_ = size;
  owner_ = true;
  return 1;
}

int SharedArea::open(const char* location, std::size_t min_size) {
  close();
  if (std::strlen(location) >= sizeof location_) return 0;
  const int fd = ::open(location, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  struct stat st {};
  std::uint8_t* p = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(min_size)) {
    // Maps the whole file, not just min_size: an 8192-byte file opened with a minimum of 4096
    // gives 8192 bytes.
    p = map_shared(fd, static_cast<std::size_t>(st.st_size));
  }
  if (p == nullptr) {
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  bytes_ = p;
  size_ = static_cast<std::size_t>(st.st_size);
  owner_ = false;
  std::strcpy(location_, location);
  return 1;
}

int SharedArea::intact() const {
  struct stat st {};
  return bytes_ != nullptr && fstat(fd_, &st) == 0 && st.st_size >= static_cast<off_t>(size_) ? 1 : 0;
}

void SharedArea::close() {
  if (bytes_ != nullptr) munmap(bytes_, size_);
  if (fd_ >= 0) ::close(fd_);
  if (owner_) unlink(location_);
  // With the members back at their empty values, a second call, such as the destructor's, does
  // nothing.
  fd_ = -1;
  bytes_ = nullptr;
  size_ = 0;
  owner_ = false;
}

}  // namespace nib
