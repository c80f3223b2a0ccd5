// File-name routines. A separator is a backslash, a colon or a slash.
// Every result except fname_ext and fname_base is a new string from mem_alloc.
#pragma once

const char* fname_ext(const char* name);    // its "." or its terminator; null gives null
char* fname_force_ext(const char* name, const char* ext);   // null ext: a copy
char* fname_default_ext(const char* name, const char* ext); // ext only when it has none
char* fname_strip_ext(const char* name);
const char* fname_base(const char* name);   // after the last separator
char* fname_join(const char* dir, const char* name);
