/* A child for the hook's tests. Usage: hook_child SOURCE OTHER REPORT [stop]
 * Opens SOURCE (the editor's served name) and OTHER (a real file), reads,
 * seeks and writes as a compiler pass might, and writes what each call
 * answered to REPORT, one line per call; the text read by each whole read
 * goes to REPORT.text, what it writes with standard output pointed at a
 * file to REPORT.redirected. With "stop" it then writes to standard output for
 * ever, until it is ended. */
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static FILE* report;

/* Reads the whole of fd in the odd sizes given, wrapping round them. */
static long read_all(int fd, char* out, long room) {
  static const int sizes[] = {1, 7, 2049, 13, 4093, 2, 999};
  long total = 0;
  for (int i = 0;; i = (i + 1) % 7) {
    int want = sizes[i];
    if (total + want > room) want = (int)(room - total);
    if (want <= 0) break;
    ssize_t k = read(fd, out + total, (size_t)want);
    if (k < 0) return -1;
    if (k == 0) break;
    total += k;
  }
  return total;
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  report = fopen(argv[3], "w");
  if (report == NULL) return 3;
  char text_name[4096];
  snprintf(text_name, sizeof text_name, "%s.text", argv[3]);
  FILE* text = fopen(text_name, "w");
  static char buf[1 << 20];

  int fd = open(argv[1], O_RDONLY);
  fprintf(report, "open source %d\n", fd);
  long n = read_all(fd, buf, sizeof buf);
  fprintf(report, "read %ld\n", n);
  fwrite(buf, 1, (size_t)(n > 0 ? n : 0), text);
  struct stat st;
  int stat_result = fstat(fd, &st);
  fprintf(report, "fstat %d size %ld\n", stat_result, (long)st.st_size);
  fprintf(report, "seek end %ld\n", (long)lseek(fd, 0, SEEK_END));
  fprintf(report, "read at end %ld\n", (long)read(fd, buf, 10));
  fprintf(report, "seek end-1 %ld\n", (long)lseek(fd, -1, SEEK_END));
  ssize_t k = read(fd, buf, 10);
  fprintf(report, "read last %ld %c\n", (long)k, k == 1 ? buf[0] : '?');
  fprintf(report, "seek before start %ld\n", (long)lseek(fd, -5, SEEK_SET));
  fprintf(report, "seek current+3 %ld\n", (long)lseek(fd, 3, SEEK_CUR));
  k = read(fd, buf, 2);
  fprintf(report, "read 2 %ld %.2s\n", (long)k, buf);
  fprintf(report, "seek current-1 %ld\n", (long)lseek(fd, -1, SEEK_CUR));
  fprintf(report, "seek past end %ld\n", (long)lseek(fd, 1000000, SEEK_SET));
  fprintf(report, "seek bad method %ld\n", (long)lseek(fd, 0, 7));
  fprintf(report, "close source %d\n", close(fd));

  FILE* f = fopen(argv[1], "r");
  fprintf(report, "fopen source %s\n", f != NULL ? "yes" : "no");
  if (f != NULL) {
    size_t got = fread(buf, 1, sizeof buf, f);
    fprintf(report, "fread %ld\n", (long)got);
    fseek(f, 0, SEEK_END);
    fprintf(report, "ftell end %ld\n", ftell(f));
    fclose(f);
  }

  int other = open(argv[2], O_RDONLY);
  fprintf(report, "open other %s\n", other >= 0 && other != 127 ? "host" : "wrong");
  k = read(other, buf, sizeof buf);
  fprintf(report, "read other %.*s\n", (int)(k > 0 ? k : 0), buf);
  close(other);
  fclose(text);
  fflush(report);

  /* Handle 0 is read-only /dev/null: a write that reaches it fails. */
  fprintf(report, "write 0 %ld\n", (long)write(0, "in by write\n", 12));
  fflush(report);
  write(1, "out by write\n", 13);
  write(2, "err by write\n", 13);
  printf("out by printf %d\n", 42);
  fflush(stdout);
  fputs("err by fputs\n", stderr);
  /* Standard output pointed at a file: the writes go there. */
  char file_name[4096];
  snprintf(file_name, sizeof file_name, "%s.redirected", argv[3]);
  int saved = dup(1);
  int file = open(file_name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 1);
  write(1, "into the file by write\n", 23);
  printf("into the file by printf\n");
  fflush(stdout);
  dup2(saved, 1);
  close(file);
  fprintf(report, "writes done\n");
  fflush(report);
  if (argc > 4 && strcmp(argv[4], "stop") == 0) {
    for (;;) {
      printf("still here\n");
      fflush(stdout);
      usleep(10000);
    }
  }
  fclose(report);
  return 7;
}
