#pragma once

// The program's version text, zero-terminated, into `buf` (callers pass 100 characters).
void getCliVersion(char* buf, unsigned long len);
