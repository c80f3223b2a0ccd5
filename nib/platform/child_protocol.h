/* The calls a child program's interposer library hands to the editor over
 * their socket pair, one at a time: the child sends a request and waits for
 * the answer before it goes on. C, as the library is C.
 *
 * Every message, either way, is a 17-byte head and `length` bytes of data:
 *   byte 0      the call (HOOK_*); an answer repeats it
 *   bytes 1-4   a, signed 32-bit little-endian
 *   bytes 5-12  b, signed 64-bit little-endian
 *   bytes 13-16 length of the data, unsigned 32-bit little-endian (at most
 *               HOOK_DATA_MAX)
 *
 * Requests and their answers:
 *   HOOK_OPEN   data: the name opened.  a: HOOK_PASS (open it as given),
 *               HOOK_RENAMED (open the host path in the data instead), or
 *               HOOK_SERVED (the editor serves it as HOOK_SOURCE_HANDLE)
 *   HOOK_READ   b: bytes wanted.  a: bytes given (the data), -1 failed
 *   HOOK_SEEK   a: method (0 start, 1 current, 2 end), b: offset.
 *               a: 0, b: the new position; a: -1 refused (a bad method)
 *   HOOK_CLOSE  a: 0
 *   HOOK_WRITE  a: handle (0, 1, 2), data: the bytes.  a: HOOK_DONE (taken,
 *               all written), HOOK_PASS (write them to the handle yourself),
 *               or HOOK_STOP (end at once with exit code 255, unwritten)
 */
#ifndef NIB_PLATFORM_CHILD_PROTOCOL_H
#define NIB_PLATFORM_CHILD_PROTOCOL_H

#include <stdint.h>

#define HOOK_OPEN 1
#define HOOK_READ 2
#define HOOK_SEEK 3
#define HOOK_CLOSE 4
#define HOOK_WRITE 5

#define HOOK_PASS 0
#define HOOK_RENAMED 1
#define HOOK_SERVED 2
#define HOOK_DONE 3
#define HOOK_STOP 4

#define HOOK_HEAD_BYTES 17
#define HOOK_DATA_MAX 65536
#define HOOK_SOURCE_HANDLE 127
#define HOOK_STOP_EXIT_CODE 255

/* The environment variable that gives the child its end of the socket pair
 * (a descriptor number), and the descriptor it is put on. */
#define HOOK_FD_VARIABLE "NIB_HOOK_FD"
#define HOOK_CHILD_FD 100

struct HookHead {
  int op;
  int32_t a;
  int64_t b;
  uint32_t length;
};

static inline void hook_put_head(unsigned char* out, const struct HookHead* h) {
  uint32_t a = (uint32_t)h->a;
  uint64_t b = (uint64_t)h->b;
  int i;
  out[0] = (unsigned char)h->op;
  for (i = 0; i < 4; ++i) out[1 + i] = (unsigned char)(a >> (8 * i));
  for (i = 0; i < 8; ++i) out[5 + i] = (unsigned char)(b >> (8 * i));
  for (i = 0; i < 4; ++i) out[13 + i] = (unsigned char)(h->length >> (8 * i));
}

static inline void hook_get_head(const unsigned char* in, struct HookHead* h) {
  uint32_t a = 0, length = 0;
  uint64_t b = 0;
  int i;
  h->op = in[0];
  for (i = 0; i < 4; ++i) a |= (uint32_t)in[1 + i] << (8 * i);
  for (i = 0; i < 8; ++i) b |= (uint64_t)in[5 + i] << (8 * i);
  for (i = 0; i < 4; ++i) length |= (uint32_t)in[13 + i] << (8 * i);
  h->a = (int32_t)a;
  h->b = (int64_t)b;
  h->length = length;
}

#endif
