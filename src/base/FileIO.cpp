#include "base/FileIO.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The stream of a handle made by this service, null for any other handle.
FILE* streamOf(FileHandle* fHandle)
{
    FileHandleLibStdC* h = dynamic_cast<FileHandleLibStdC*>(fHandle);
    return h != nullptr ? h->getFp() : nullptr;
}

int vfscanf_(FILE* fp, const char* format, va_list args)
{
    return std::vfscanf(fp, format, args);
}

}  // namespace

FileIO* FileIO::getInstance()
{
    return FileIOLibStdC::getInstance();
}

FileIOLibStdC* FileIOLibStdC::getInstance()
{
    static FileIOLibStdC instance;
    return &instance;
}

FileHandle* FileIOLibStdC::fopen(const char* fName, const char* mode)
{
    if (fName == nullptr || mode == nullptr) {
        return nullptr;
    }
    FILE* fp = std::fopen(fName, mode);
    if (fp == nullptr) {
        return nullptr;
    }
    FileHandleLibStdC* h = new FileHandleLibStdC();
    h->setFp(fp);
    return h;
}

unsigned FileIOLibStdC::fclose(FileHandle* fHandle)
{
    FileHandleLibStdC* h = dynamic_cast<FileHandleLibStdC*>(fHandle);
    if (h == nullptr) {
        return 0;
    }
    int rc = 0;
    if (h->getFp() != nullptr) {
        rc = std::fclose(h->getFp());
    }
    delete h;
    return static_cast<unsigned>(rc);
}

std::size_t FileIOLibStdC::fread(void* ptr, U32 size, U32 nitems, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || ptr == nullptr) {
        return 0;
    }
    return std::fread(ptr, size, nitems, fp);
}

std::size_t FileIOLibStdC::fwrite(const void* ptr, U32 size, U32 nitems, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || ptr == nullptr) {
        return 0;
    }
    return std::fwrite(ptr, size, nitems, fp);
}

std::size_t FileIOLibStdC::fseek(FileHandle* fHandle, long offset, int whence)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr) {
        return 0;
    }
    if (whence == -2) {
        whence = SEEK_SET;
    } else if (whence == -1) {
        whence = SEEK_END;
    }
    return std::fseek(fp, offset, whence) == 0 ? 0 : 1;
}

long FileIOLibStdC::ftell(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp == nullptr ? 0 : std::ftell(fp);
}

int FileIOLibStdC::fprintf(FileHandle* fHandle, const char* format, ...)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || format == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(fp, format, args);
    va_end(args);
    return n;
}

char* FileIOLibStdC::fgets(char* str, int num, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || str == nullptr) {
        return nullptr;
    }
    return std::fgets(str, num, fp);
}

int FileIOLibStdC::ferror(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp == nullptr ? 0 : std::ferror(fp);
}

int FileIOLibStdC::fscanf(FileHandle* fHandle, const char* format, ...)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || format == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int n = vfscanf_(fp, format, args);
    va_end(args);
    return n;
}

int FileIOLibStdC::feof(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp == nullptr ? 0 : std::feof(fp);
}

int FileIOLibStdC::remove(const char* path)
{
    if (path == nullptr) {
        return -1;
    }
    return std::remove(path);
}

int FileIOLibStdC::rename(const char* afilename, const char* newname)
{
    if (afilename == nullptr || newname == nullptr) {
        return -1;
    }
    return std::rename(afilename, newname);
}

int FileIOLibStdC::fflush(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp == nullptr ? 0 : std::fflush(fp);
}
