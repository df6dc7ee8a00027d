#pragma once
// Reader of a firmware package file: the whole file in one buffer, which the reader
// keeps until it is destroyed or reads the next file.
#include "base/Types.h"

class ImageHandler {
 public:
    ImageHandler() : mfileBuffer(nullptr), file_size(0) {}
    ~ImageHandler();

    // The whole file in a new buffer (also kept in mfileBuffer, its length in
    // file_size), or null when the file is not a regular file, cannot be opened, is
    // empty, is 4 GiB or larger (its length would not fit file_size), or cannot be
    // allocated or read whole.
    U8* readFile2Buffer(const char* fileName);

    U8* mfileBuffer;
    U32 file_size;

 private:
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;
};
