#pragma once
// A printf-style formatter for the integer, character, text and pointer conversions
// that trace lines use, several times cheaper than the C library's for them. Any
// other conversion (floating point, %n, wide text, positional arguments) makes it
// give up, and the caller formats with vsnprintf instead.
#include <cstdarg>
#include <cstddef>

// Formats into buf (size > 0, always terminated) like vsnprintf and returns the
// length the whole text has; -1 when the format holds a conversion it does not
// handle (buf is then unspecified and ap must not be reused).
int fastVsnprintf(char* buf, size_t size, const char* format, va_list ap);

// fastVsnprintf, falling back to vsnprintf for formats it does not handle.
int formatText(char* buf, size_t size, const char* format, va_list ap);

// snprintf through formatText.
int formatTextf(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
