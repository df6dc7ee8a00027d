#pragma once
// The keyboard service of the paging prompt.

class Keyboard {
 public:
    // The process-wide keyboard (a LinuxKeyboard).
    static Keyboard* getInstance();

    // Prompts for a key and returns the character read, or EOF at the end of input.
    virtual int getch() = 0;

    virtual ~Keyboard() {}
};

class LinuxKeyboard : public Keyboard {
 public:
    static LinuxKeyboard* getInstance();

    // Writes "Press Enter to continue" and a line end straight to standard output (not
    // through the writers' cache), then reads one character from standard input.
    int getch() override;

    ~LinuxKeyboard() override {}

 private:
    LinuxKeyboard() {}
    LinuxKeyboard(const LinuxKeyboard&) = delete;
    LinuxKeyboard& operator=(const LinuxKeyboard&) = delete;
};
