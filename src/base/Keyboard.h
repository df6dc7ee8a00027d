#pragma once
// The keyboard service of the paging prompt.

class Keyboard {
 public:
    // The process-wide keyboard (a LinuxKeyboard).
    static Keyboard* getInstance();

    // Waits for a key and returns the character read, or EOF at the end of input.
    virtual int getch() = 0;

    virtual ~Keyboard() {}
};

class LinuxKeyboard : public Keyboard {
 public:
    static LinuxKeyboard* getInstance();

    // Reads one character from standard input, showing no prompt: the paged text is a
    // document, and a prompt would land inside it.
    int getch() override;

    ~LinuxKeyboard() override {}

 private:
    LinuxKeyboard() {}
    LinuxKeyboard(const LinuxKeyboard&) = delete;
    LinuxKeyboard& operator=(const LinuxKeyboard&) = delete;
};
