#pragma once
// The program's file service: an abstract interface over open files, implemented over the
// C streams, so that the command layers never hold a FILE* themselves.
#include <cstddef>
#include <cstdio>

#include "base/Types.h"

class FileHandle {
 public:
    virtual ~FileHandle() {}
};

// A handle made by FileIOLibStdC::fopen; it owns its stream until FileIOLibStdC::fclose.
class FileHandleLibStdC : public FileHandle {
 public:
    FileHandleLibStdC() : _fp(nullptr) {}
    ~FileHandleLibStdC() override {}

    FILE* getFp() const { return _fp; }
    void setFp(FILE* fp) { _fp = fp; }

 private:
    FileHandleLibStdC(const FileHandleLibStdC&) = delete;
    FileHandleLibStdC& operator=(const FileHandleLibStdC&) = delete;

    FILE* _fp;
};

class FileIO {
 public:
    // The process-wide file service (a FileIOLibStdC).
    static FileIO* getInstance();

    // A new handle owning the stream, or null when the file cannot be opened.
    virtual FileHandle* fopen(const char* fName, const char* mode) = 0;
    // Closes the stream and destroys the handle; returns the close status.
    virtual unsigned fclose(FileHandle* fHandle) = 0;
    virtual std::size_t fread(void* ptr, U32 size, U32 nitems, FileHandle* fHandle) = 0;
    virtual std::size_t fwrite(const void* ptr, U32 size, U32 nitems, FileHandle* fHandle) = 0;
    // whence: 0 start, 1 current, 2 end, and also -2 start, -1 end. 0 on success.
    virtual std::size_t fseek(FileHandle* fHandle, long offset, int whence) = 0;
    virtual long ftell(FileHandle* fHandle) = 0;
    virtual int fprintf(FileHandle* fHandle, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual char* fgets(char* str, int num, FileHandle* fHandle) = 0;
    virtual int ferror(FileHandle* fHandle) = 0;
    virtual int fscanf(FileHandle* fHandle, const char* format, ...) __attribute__((format(scanf, 3, 4))) = 0;
    virtual int feof(FileHandle* fHandle) = 0;
    virtual int remove(const char* path) = 0;
    virtual int rename(const char* afilename, const char* newname) = 0;
    virtual int fflush(FileHandle* fHandle) = 0;

    virtual ~FileIO() {}
};

// Every operation that takes a handle returns 0 (null for fgets) and touches no stream
// when the handle is null or was not made by this service.
class FileIOLibStdC : public FileIO {
 public:
    static FileIOLibStdC* getInstance();

    FileHandle* fopen(const char* fName, const char* mode) override;
    unsigned fclose(FileHandle* fHandle) override;
    std::size_t fread(void* ptr, U32 size, U32 nitems, FileHandle* fHandle) override;
    std::size_t fwrite(const void* ptr, U32 size, U32 nitems, FileHandle* fHandle) override;
    std::size_t fseek(FileHandle* fHandle, long offset, int whence) override;
    long ftell(FileHandle* fHandle) override;
    int fprintf(FileHandle* fHandle, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    char* fgets(char* str, int num, FileHandle* fHandle) override;
    int ferror(FileHandle* fHandle) override;
    int fscanf(FileHandle* fHandle, const char* format, ...) override __attribute__((format(scanf, 3, 4)));
    int feof(FileHandle* fHandle) override;
    int remove(const char* path) override;
    int rename(const char* afilename, const char* newname) override;
    int fflush(FileHandle* fHandle) override;

    ~FileIOLibStdC() override {}

 private:
    FileIOLibStdC() {}
    FileIOLibStdC(const FileIOLibStdC&) = delete;
    FileIOLibStdC& operator=(const FileIOLibStdC&) = delete;
};
