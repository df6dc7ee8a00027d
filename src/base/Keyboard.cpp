#include "base/Keyboard.h"

#include <cstdio>

Keyboard* Keyboard::getInstance()
{
    return LinuxKeyboard::getInstance();
}

LinuxKeyboard* LinuxKeyboard::getInstance()
{
    static LinuxKeyboard instance;
    return &instance;
}

int LinuxKeyboard::getch()
{
    // No prompt: standard output is the document being paged. What it holds must be on
    // the screen before the read blocks.
    std::fflush(stdout);
    return std::getchar();
}
