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
    std::fputs("Press Enter to continue\n", stdout);
    // The prompt must be on the screen before the read blocks.
    std::fflush(stdout);
    return std::getchar();
}
