#pragma once

// The program's version text into `buf` of `len` characters, always zero-terminated; a
// buffer shorter than the text gets its start (callers pass 100 characters).
void getCliVersion(char* buf, unsigned long len);
