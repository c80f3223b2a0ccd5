/*
 * Answers the file and output calls of a tool run by child_run, so that the first pass reads the
 * buffer's text as if it were a file and tool output appears on the screen. hook_open decides
 * whether a name is served from memory, renamed or passed on. Reads and seeks then work on
 * source_reader and reader_offset in compiler_messages, which have to move together. capture and
 * source_name must be set before the first pass starts.
 */
#include "nib/build/dos_hook.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "nib/base/edit_buffer.h"
#include "nib/build/compiler_messages.h"
#include "nib/platform/child_protocol.h"
#include "nib/platform/child_run.h"
#include "nib/platform/dos.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/display.h"
#include "nib/text/text_store.h"

namespace nib {
namespace {

CompilerMessages& cm = compiler_messages;

// A DOS-form name: a drive letter and a colon, or a backslash in it.
bool dos_form(const char* name) {
  return (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') || std::strchr(name, '\\') != nullptr;
}

int hook_open(void*, const char* name, std::string* host) {
  // The name has to match exactly, letter case included. Opening it again starts again at the
  // first character.
  if (cm.capture && std::strcmp(name, cm.source_name) == 0) {
    EditBuffer& b = current_buffer;
    cm.source_reader = TextPos{b.first_chunk, b.first_chunk->text};
    normalise(cm.source_reader);
    cm.reader_offset = 0;
    return HOOK_SERVED;
  }
  if (!dos_form(name)) return HOOK_PASS;
  const char* found = dos_host_target(name);
  if (found == nullptr) return HOOK_PASS;
  *host = found;
  return HOOK_RENAMED;
}

int hook_read(void*, char* buf, int n) { return serve_source_read(buf, n); }

int hook_seek(void*, int method, std::int64_t offset, std::int64_t* at) {
  return serve_source_seek(method, offset, at);
}

void hook_close(void*) {}

int hook_write(void*, int handle, const char* bytes, int n) {
  if (cm.capture) {
    // Only standard output is searched for messages; handle 2 is just shown, and other handles are
    // passed on.
    if (handle == 1) return parse_tool_output(bytes, n) ? HOOK_STOP : HOOK_DONE;
    if (handle == 2) {
      show_tool_output(bytes, n);
      return HOOK_DONE;
    }
    return HOOK_PASS;
  }
  show_tool_output(bytes, n);
  return HOOK_DONE;
}

void hook_output(void*, const char* bytes, int n) { show_tool_output(bytes, n); }

// Ctrl-\ (the break key) ends the tool.
int hook_stop(void*) {
  poll_break();
  if (interrupt_flag() != INTERRUPT_BREAK) return 0;
  // Cleared so that the same break does not also end the next tool.
  clear_interrupt_flag();
  return 1;
}

}  // namespace

// One read may span several chunks: 512 bytes wanted with 200 left in the chunk takes those 200,
// then goes on in the next. The result is 0 at the end of the text.
int serve_source_read(char* buf, int n) {
  const std::int32_t length = current_buffer.length;
  int count = 0;
  while (count < n && cm.reader_offset < length) {
    normalise(cm.source_reader);
    TextChunk* c = cm.source_reader.chunk;
    const int at = static_cast<int>(cm.source_reader.ptr - c->text);
    const int k = std::min(n - count, c->length - at);
    // Without this, a chunk with nothing left to give would keep the loop running for ever.
    if (k <= 0) break;
    std::memcpy(buf + count, cm.source_reader.ptr, static_cast<std::size_t>(k));
    cm.source_reader.ptr += k;
    cm.reader_offset += k;
    count += k;
  }
  normalise(cm.source_reader);
  return count;
}

int serve_source_seek(int method, std::int64_t offset, std::int64_t* at) {
  const std::int64_t length = current_buffer.length;
  std::int64_t target;
  switch (method) {
    case 0: target = offset; break;
    case 1: target = cm.reader_offset + offset; break;
    case 2: target = length + offset; break;
    default: return -1;
  }
  // With 1000 characters, method 2 and offset -10 give 990, and anything past the end gives 1000.
  // The clamp also makes the narrowing to 32 bits below lossless.
  target = std::clamp<std::int64_t>(target, 0, length);
  // pos_seek is given the offset the reader has now, so reader_offset may change only afterwards.
  pos_seek(cm.source_reader, cm.reader_offset, static_cast<std::int32_t>(target));
  cm.reader_offset = static_cast<std::int32_t>(target);
  *at = target;
  return 0;
}

int run_hooked(const char* path, const char* const* argv) {
  const ChildCalls calls{hook_open, hook_read, hook_seek, hook_close, hook_write, hook_output, hook_stop, nullptr};
  return child_run(path, argv, calls);
}

}  // namespace nib
