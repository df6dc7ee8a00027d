#pragma once
// Reader of a firmware package file: the whole file in one buffer, which the reader
// keeps until it is destroyed or reads the next file.
#include <string>

#include "base/Types.h"

class ImageHandler {
 public:
    ImageHandler() : mfileBuffer(nullptr), file_size(0) {}
    ~ImageHandler();

    // No controller's flash takes a package near this size: a larger file is refused
    // before it is read.
    static constexpr U64 kMostBytes = 256ull << 20;

    // The whole file in a new buffer (also kept in mfileBuffer, its length in
    // file_size), or null when the file is not a regular file, cannot be opened, is
    // empty, is larger than kMostBytes, or cannot be allocated or read whole.
    U8* readFile2Buffer(const char* fileName);

    // What the user is told of a file that gave no buffer when it is not a regular file
    // or too large for a package; empty otherwise.
    static std::string refusalOf(const std::string& fileName);

    U8* mfileBuffer;
    U32 file_size;

 private:
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;
};
