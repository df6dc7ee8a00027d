#pragma once
// Free helpers that turn raw numbers into the texts the user sees and user texts into
// numbers. They keep no state and never allocate: every text goes into a buffer the
// caller owns.
#include <cstddef>

#include "base/Types.h"

// Results of the parsing helpers (ConvertDecimaltoInt, ConvertSztoBlocks and the
// hexadecimal parsers). 0 is success; every other value names what could not be read.
enum ConvStatus : int {
    CONV_OK = 0,
    CONV_TOO_MANY_DIGITS = 1,  // more digits than the width (or the thousandths) can hold
    CONV_NOT_A_DIGIT = 2,      // a character that is not a digit, a missing text or pointer
    CONV_OVERFLOW = 3,         // the value does not fit the result type
    CONV_BAD_UNIT = 4          // a unit index outside the table
};

// ---- Capacity texts -------------------------------------------------------------------

// Writes Size (a count of KiB) with its unit into SizenUnit, replacing what it held:
// baseUnits 0 in powers of 1024 ("1.50 MiB"), 1 in powers of 1000 ("1.024 MB"); any other
// baseUnits leaves the text untouched. The text is shorter than 16 characters. Returns 0.
int ConvertSizetoUnits(unsigned long long Size, char* SizenUnit, unsigned char baseUnits);

// Writes Size / 1024 with up to three truncated decimals and a trailing blank ("1.074 ").
// Values that are negative or not a number are taken as 0. Str needs room for 24
// characters. Returns 0.
int GetValToString(float Size, char* Str);

// Writes Size / 1000 with the fraction's trailing zeros dropped ("1.024 ", "1.5 ", "1.0 ").
// Meant for 1000 <= Size < 1000000; Str needs room for 24 characters. Returns 0.
int GetValToStringInBase10Units(unsigned long long Size, char* Str);

// ---- Sizes typed by the user ----------------------------------------------------------

// Splits a size text (optional blanks, digits, optionally a point and up to three digits,
// optional blanks) into its whole part and its fraction in thousandths (.5 -> 500,
// .05 -> 50, .005 -> 5). Returns CONV_OK, or: CONV_NOT_A_DIGIT for a null pointer, a text
// without digits or any other character (a sign included; a leading '+' is accepted);
// CONV_TOO_MANY_DIGITS for four or more fraction digits; CONV_OVERFLOW when the whole
// part does not fit 64 bits. On failure both outputs (when given) are set to 0.
int ConvertDecimaltoInt(const char* str, unsigned long long* IntSize, unsigned int* Decimal);
int ConvertDecimaltoInt(const char* str, unsigned long* IntSize, unsigned int* Decimal);

// Value = IntSize blocks-per-unit, plus (Decimal * blocks-per-unit) / 1000 when dec is
// set, in 512-byte blocks. Tid: 0 KB, 1 KiB, 2 MB, 3 MiB, 4 GB, 5 GiB, 6 TB, 7 TiB (the
// decimal units are multiples of 1000 KiB). Returns CONV_OK, CONV_BAD_UNIT for a Tid
// outside 0 to 7, CONV_OVERFLOW when the count does not fit 64 bits or a used Decimal is
// 1000 or more, CONV_NOT_A_DIGIT for a null Value; Value is written only on success.
int ConvertSztoBlocks(unsigned short Tid, unsigned long long IntSize, unsigned int Decimal, bool dec,
                      unsigned long long* Value);
int ConvertSztoBlocks(unsigned short Tid, unsigned long long IntSize, unsigned int Decimal, bool dec,
                      unsigned long* Value);

// ---- Hexadecimal option values --------------------------------------------------------

// True when `c` is a hexadecimal digit; its value goes to `digit`.
bool isHexDigit(char c, unsigned& digit);

// Parse hexadecimal text with an optional "0x"/"0X" prefix and at most 2, 4, 8 or 16
// digits. The output is set to 0 first and, after a failure, holds the digits accepted
// before it. An empty text, or "0x" alone, is 0. Returns CONV_OK, CONV_TOO_MANY_DIGITS
// or CONV_NOT_A_DIGIT (also for a null text or output; a null output is left alone).
int convStrU8(const char* str, U8* val);
int convStrU16(const char* str, U16* val);
int convStrU32(const char* str, U32* val);
int convStr2U64(const char* str, unsigned long* val);
int convStr2U64(const char* str, unsigned long long* val);

// True when all b_len bytes are 0xFF; false for a null pointer or b_len below 1.
bool getAllffs(const void* bp, int b_len);

// ---- Counters -------------------------------------------------------------------------

// val in decimal with thousands_sep ("," when null) between groups of three digits.
// When the text does not fit in strsize - 1 characters, str becomes empty (a cut number
// would read as a different value). Returns str.
char* getIntegerwithThousandSep(char* str, int strsize, U64 val, const char* thousands_sep);

// val with an SI prefix and "B": "999B", "1.00KB", "12.3MB", "632GB" (truncated, never
// rounded). decimal_point is "." when null. Returns str.
char* getFormatinSIPrefixes(char* str, int strsize, U64 val, const char* decimal_point);

// A 128-bit counter (hi:lo) as text in a 64-character buffer: "1,234,567 [632GB]" with
// the byte size when bytes_per_unit is given; when hi is not 0, "~" and the exact value
// with thousands separators. Returns str.
char* getFormatin128bittoString(char* str, U64 hi, U64 lo, U32 bytes_per_unit);
// The same for 16 little-endian bytes (low half first).
char* getFormatin128bitLEtoString(char* str, const void* val, U32 bytes_per_unit);

// Writes the low 32 bits of value in decimal. Returns -1 when strsize <= 0, else the
// length of the text written (cut to strsize - 1).
int convert128BitIntergertoString(char* str, int strsize, U64 value);

// ---- Firmware strings and small helpers -----------------------------------------------

// Appends to the NUL-terminated text in formattedData one character per byte of data, up
// to its first NUL or maxBytes bytes (at most 1023). charType 0 keeps printable
// characters, 1 keeps bytes 33 to 126, 2 keeps bytes 32 to 126; every other byte (those
// from 0x80 up included) becomes a blank. Any other charType appends nothing. The caller
// provides room for maxBytes + 1 more bytes.
void handleUT8CharArray(const char* data, U32 maxBytes, char* formattedData, U8 charType);

// Zeroes a secret's bytes in a way the compiler keeps.
void wipeBytes(void* p, size_t bytes);

// Copies in_buff without leading and trailing white space into out_buff.
void trimSpaces(char* out_buff, const char* in_buff);

// Index 15 to 0 of the highest set bit, -1 for 0.
int findMSB(U16 word);

// Splits a minute count into days, hours and minutes. Returns 0.
int convertMinutestoDayHrsMin(U16 TimeInMinutes, U32* days, U32* hours, U32* minutes);

// Writes value in decimal (up to 10 digits and the NUL). Returns 0.
int Convertitoa(U32 value, char* string);

// Characters up to the NUL; 0 for a null text.
int Calcstrlen(const char* text);
