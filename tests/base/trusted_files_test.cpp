// Configuration lines are read whole, and a line too long for any setting is skipped
// whole rather than cut into pieces that could read as settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    std::vector<std::string> lines;
    std::string line;
    while (readConfigLine(f, line))
        lines.push_back(line);
    std::fclose(f);
    return lines;
}

TEST(ConfigLineTest, LinesAreWholeAndTooLongOnesAreSkipped)
{
    // Lengths count the line end.
    const std::string longest(kConfigLineMax - 1, 'a');
    const std::string tooLong(kConfigLineMax, 'b');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A=1\nB=2", {"A=1\n", "B=2"}},
        {"\n\n", {"\n", "\n"}},
        {longest + "\nC=3\n", {longest + "\n", "C=3\n"}},
        {tooLong + "\nC=3\n", {"C=3\n"}},
        {"#" + tooLong + "DEBUGLEVEL=4\nC=3\n", {"C=3\n"}},
        {"C=3\n" + tooLong, {"C=3\n", tooLong}},
        {"C=3\n" + tooLong + "b", {"C=3\n"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text.substr(0, 20);
}

}  // namespace

namespace {

// A dump named on the command line: written whole, never through a link or into
// something that is not a plain file, and new ones readable by their owner alone.
TEST(OwnOutputFileTest, NewFilesArePrivateAndNothingButOwnRegularFilesIsOpened)
{
    char dir[] = "zyl-out-XXXXXX";  // in the test's scratch folder
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    const std::string fresh = base + "/fresh.bin";
    ASSERT_EQ(writeOwnOutputFile(fresh.c_str(), "abcdef", 6), 0);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 6);

    // An existing file of ours is replaced, not appended to, and keeps its mode.
    ASSERT_EQ(chmod(fresh.c_str(), 0640), 0);
    ASSERT_EQ(writeOwnOutputFile(fresh.c_str(), "xy", 2), 0);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 2);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string target = base + "/target";
    FILE* t = fopen(target.c_str(), "w");
    fputs("keep", t);
    fclose(t);
    const std::string link = base + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string fifo = base + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sub = base + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    const std::string hard = base + "/hard";
    ASSERT_EQ(::link(target.c_str(), hard.c_str()), 0);
    for (const std::string& refused : {link, fifo, sub, hard, base + "/missing/f"})
        EXPECT_EQ(writeOwnOutputFile(refused.c_str(), "zz", 2), -1) << refused;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 4);  // the link's target untouched
    EXPECT_EQ(writeOwnOutputFile(nullptr, "zz", 2), -1);

    for (const std::string& p : {fresh, target, link, fifo, hard})
        unlink(p.c_str());
    rmdir(sub.c_str());
    rmdir(dir);
}

// A log is opened without blocking (a FIFO swapped in must not stop the run) but written
// blocking and appending, and what its check saw is what rotation needs.
TEST(OwnLogFileTest, DescriptorBlocksAndAppendsAndTheCheckReportsTheFile)
{
    char dir[] = "zyl-log-XXXXXX";  // in the test's scratch folder
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string log = std::string(dir) + "/run.log";
    int fd = openOwnLogFile(log.c_str());
    ASSERT_GE(fd, 0);
    int flags = fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(flags & O_APPEND, 0);
    EXPECT_EQ(flags & O_ACCMODE, O_WRONLY);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    close(fd);

    struct stat seen;
    ASSERT_TRUE(isOwnLogFile(log.c_str(), &seen));
    EXPECT_EQ(seen.st_size, 3);
    EXPECT_TRUE(isOwnLogFile(log.c_str()));
    const std::string missing = std::string(dir) + "/none.log";
    EXPECT_FALSE(isOwnLogFile(missing.c_str(), &seen));

    unlink(log.c_str());
    rmdir(dir);
}

// A file written on request and not finished whole is taken back only as far as the run
// made it: a new file is removed, one replaced or appended to holds exactly what it held,
// and a name that meanwhile names another file is left alone.
TEST(RequestedOutputTest, WhatTheRunMadeIsTakenBackAndNothingElse)
{
    char dir[] = "zyl-req-XXXXXX";  // in the test's scratch folder
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    auto exists = [](const std::string& p) {
        struct stat st;
        return lstat(p.c_str(), &st) == 0;
    };
    auto sizeOf = [](const std::string& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 ? st.st_size : -1;
    };
    auto plant = [](const std::string& p, const char* text) {
        FILE* f = fopen(p.c_str(), "w");
        fputs(text, f);
        fclose(f);
    };
    auto contentOf = [](const std::string& p) {
        std::string text;
        if (FILE* f = fopen(p.c_str(), "r")) {
            for (int c; (c = fgetc(f)) != EOF;)
                text.push_back(static_cast<char>(c));
            fclose(f);
        }
        return text;
    };
    struct Case {
        const char* name;
        const char* before;  // null: no file
        bool append;
        bool whole;
        long long after;    // -1: removed
        const char* holds;  // what it holds after
    } cases[] = {
        {"new, finished whole", nullptr, true, true, 3, "abc"},
        {"new, cut short", nullptr, true, false, -1, ""},
        {"new, replaced, cut short", nullptr, false, false, -1, ""},
        {"appended, cut short", "held\n", true, false, 5, "held\n"},
        {"appended, finished whole", "held\n", true, true, 8, "held\nabc"},
        {"replaced, cut short", "held\n", false, false, 5, "held\n"},
        {"replaced, finished whole", "held\n", false, true, 3, "abc"},
    };
    for (const Case& c : cases) {
        const std::string path = base + "/out";
        unlink(path.c_str());
        if (c.before != nullptr)
            plant(path, c.before);
        {
            RequestedOutput out;
            ASSERT_TRUE(out.open(path.c_str(), c.append)) << c.name;
            FileIO::getInstance()->fprintf(out.handle(), "abc");
            EXPECT_EQ(out.finish(c.whole), c.whole) << c.name;
        }
        EXPECT_EQ(sizeOf(path), c.after) << c.name;
        EXPECT_EQ(contentOf(path), c.holds) << c.name;
        // Nothing of the run is left beside it.
        EXPECT_EQ(std::system(("test $(ls -A " + base + " | wc -l) -le 1").c_str()), 0) << c.name;
    }

    // Left open when its holder goes: cut short.
    const std::string open = base + "/open";
    {
        RequestedOutput out;
        ASSERT_TRUE(out.open(open.c_str(), true));
    }
    EXPECT_FALSE(exists(open));

    // Another file put in its place meanwhile stays, whether the run fails or not.
    const std::string swapped = base + "/swapped";
    for (bool whole : {false, true}) {
        unlink(swapped.c_str());
        plant(swapped, "ours");
        {
            RequestedOutput out;
            ASSERT_TRUE(out.open(swapped.c_str(), false));
            // Made while the first still is, so that it cannot take its inode number.
            plant(swapped + ".new", "theirs");
            ASSERT_EQ(rename((swapped + ".new").c_str(), swapped.c_str()), 0);
            EXPECT_FALSE(out.finish(whole));
        }
        EXPECT_EQ(contentOf(swapped), "theirs");
        // A name taken meanwhile for a file the run was to make.
        const std::string taken = base + "/taken";
        {
            RequestedOutput out;
            ASSERT_TRUE(out.open(taken.c_str(), false));
            plant(taken, "theirs");
            EXPECT_FALSE(out.finish(whole));
        }
        EXPECT_EQ(contentOf(taken), "theirs");
        unlink(taken.c_str());
    }

    // A refused file is no output and is left as it was.
    const std::string fifo = base + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        RequestedOutput out;
        EXPECT_FALSE(out.open(fifo.c_str(), true));
        EXPECT_FALSE(out.finish(true));
    }
    EXPECT_TRUE(exists(fifo));

    for (const std::string& p : {base + "/out", swapped, fifo})
        unlink(p.c_str());
    rmdir(dir);
}

}  // namespace

namespace {

// A package file named by the user is read whole or not at all; only a regular file
// (a link to one too) is read, and one of the limit's length or more is refused uncut.
TEST(WholeRegularFileTest, ReadsRegularFilesWholeBelowTheLimitOnly)
{
    char dir[] = "zyl-read-XXXXXX";  // in the test's scratch folder
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    const std::string plain = base + "/plain.bin", empty = base + "/empty.bin", link = base + "/link";
    const std::string fifo = base + "/fifo", sub = base + "/sub", missing = base + "/missing";
    FILE* f = fopen(plain.c_str(), "w");
    fwrite("abc\0def", 1, 7, f);
    fclose(f);
    fclose(fopen(empty.c_str(), "w"));
    ASSERT_EQ(symlink("plain.bin", link.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);

    struct Case {
        std::string path;
        U64 limit;
        bool read;
    } cases[] = {
        {plain, 8, true}, {link, 8, true}, {plain, 7, false},   {empty, 8, false},
        {fifo, 8, false}, {sub, 8, false}, {missing, 8, false},
    };
    for (const Case& c : cases) {
        U64 size = 99;
        U8* bytes = readWholeRegularFile(c.path.c_str(), c.limit, &size);
        EXPECT_EQ(bytes != nullptr, c.read) << c.path << " limit " << c.limit;
        if (bytes != nullptr) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), std::string("abc\0def", 7));
        } else {
            EXPECT_EQ(size, 99u) << c.path;
        }
        delete[] bytes;
    }
    for (const std::string& p : {plain, empty, link, fifo})
        unlink(p.c_str());
    rmdir(sub.c_str());
    rmdir(dir);
}

}  // namespace
